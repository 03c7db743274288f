// SuoDing: the lock-on marker. Hovers over the crowd's current target and spins its first child
// (the visible part); the child hides while there is no live target and once the run has ended.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class SuoDing : public engine::Component {
public:
    static constexpr float kSpinDegreesPerSecond = 30.0f;
    static constexpr float kHeight = 0.6f;  // above the target's origin

    static void Reflect(engine::TypeBuilder<SuoDing>& /*t*/) {}

protected:
    void Update() override;
};

}  // namespace cuff
