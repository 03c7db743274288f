// Boom: the explosive a targeted runner drops behind it. The first crowd contact costs the crowd a
// hit point (or its shield), strips its two most recently caught prisoners, slows it down and blows up.
// The runner tosses it: the model flies a ballistic arc from the runner's hands onto the spot where
// the explosive lies. Only the model flies; the explosive's trigger is on the spot from the start.
#pragma once

#include "audio/AudioData.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class Boom : public engine::Component {
public:
    // --- editor ---
    engine::Ref<engine::GameObject> fx_boom;  // explosion effect
    engine::Ref<engine::Transform> model;     // what is seen of it; tossed
    engine::Vector3 tossFrom;                 // where the toss starts, from the spot (none: zero)
    float tossAngle = 60;                     // launch elevation, degrees
    engine::Ref<cuff::AudioData> audioExplosion;  // may be none

    bool isFirst = true;  // not gone off yet

    static constexpr int kPrisonersLost = 2;
    static constexpr float kSlowDown = 2.5f;  // the crowd's velocity is divided by this

    static void Reflect(engine::TypeBuilder<Boom>& t) {
        t.Field(CUFF_MEMBER(Boom, fx_boom))
            .Field(CUFF_MEMBER(Boom, model))
            .Field(CUFF_MEMBER(Boom, tossFrom))
            .Field(CUFF_MEMBER(Boom, tossAngle))
            .Field(CUFF_MEMBER(Boom, audioExplosion));
    }

    void OnTriggerEnter(engine::Collider& other) override;
    bool Flying() const { return flying_; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    bool flying_ = false;
    engine::Vector3 flightVelocity_;  // world units per second
};

}  // namespace cuff
