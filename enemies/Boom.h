// Boom: the explosive a targeted runner drops behind it. The first crowd contact costs the crowd a
// hit point (or its shield), strips its two most recently caught prisoners, slows it down and blows up.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class Boom : public engine::Component {
public:
    // --- editor ---
    engine::Ref<engine::GameObject> fx_boom;  // explosion effect

    bool isFirst = true;  // not gone off yet

    static constexpr int kPrisonersLost = 2;
    static constexpr float kSlowDown = 2.5f;  // the crowd's velocity is divided by this

    static void Reflect(engine::TypeBuilder<Boom>& t) { t.Field("fx_boom", &Boom::fx_boom); }

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace cuff
