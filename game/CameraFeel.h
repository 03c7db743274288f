// CameraFeel: small, short camera motion that makes speed read — on the run camera beside its
// VirtualCamera. The field of view widens a little with forward speed and in a dive, punches out
// briefly when the crowd changes vehicle (with a light shake), and the camera dips and settles
// when the crowd lands after a flight. Everything runs on scaled time and eases back; the largest
// widening is a few degrees and the dip a fraction of a metre, so the view never swims.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/render/VirtualCamera.h"

namespace cuff {

// What the crowd does this frame, as the feel reads it.
struct CameraFeelInput {
    float forwardSpeed = 0;  // m/s along +z
    bool onGround = true;
    bool diving = false;  // pointer held in the air
    bool kindChanged = false;
};

// The feel's own clockwork, free of scene objects (the component feeds it; tests drive it).
class CameraFeelState {
public:
    struct Tuning {
        float speedFrom = 25, speedTop = 55;  // m/s: no widening below, full widening above
        float speedWiden = 6;                 // degrees at top speed
        float diveWiden = 4;                  // degrees while diving
        float kickWiden = 5;                  // degrees at the start of a vehicle change
        float kickTime = 0.35f;               // seconds for the kick to die away
        float settleDip = 0.35f;              // metres the camera sinks on landing
        float settleTime = 0.4f;              // seconds to sink and come back
        float minFlight = 0.3f;               // seconds in the air before a landing settles
        float smoothing = 0.25f;              // seconds to close most of a widening change
    };

    CameraFeelState();
    explicit CameraFeelState(const Tuning& t) : tuning(t) {}
    void Step(float dt, const CameraFeelInput& in);

    float fieldOfViewOffset() const { return widen_ + kickWiden(); }  // degrees over the base
    float heightOffset() const;                                       // metres (negative: down)
    bool kicked() const { return kickAge_ < tuning.kickTime; }

    Tuning tuning;

private:
    float kickWiden() const;
    float widen_ = 0;
    float airTime_ = 0;
    float kickAge_ = 1e9f, settleAge_ = 1e9f;
    bool wasOnGround_ = true;
};

class CameraFeel : public engine::Component {
public:
    float shakeAmplitude = 0.12f;  // metres, on a vehicle change
    float shakeDuration = 0.25f;

    const CameraFeelState& state() const { return state_; }

    static void Reflect(engine::TypeBuilder<CameraFeel>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::VirtualCamera> camera_;
    float baseFov_ = 60;
    engine::Vector3 baseOffset_;
    int seenKindChanges_ = 0;
    CameraFeelState state_;
};

}  // namespace cuff
