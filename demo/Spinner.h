// Spinner: turns its object at a constant rate (degrees per second of game time).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class Spinner : public engine::Component {
public:
    engine::Vector3 degreesPerSecond{0, 90, 0};
    // Reverses the direction of turn.
    void Flip() { degreesPerSecond = -degreesPerSecond; }
    static void Reflect(engine::TypeBuilder<Spinner>& t) {
        t.Field(CUFF_MEMBER(Spinner, degreesPerSecond)).Method(CUFF_MEMBER(Spinner, Flip));
    }

protected:
    void Update() override;
};

}  // namespace cuff
