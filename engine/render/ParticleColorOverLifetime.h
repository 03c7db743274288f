// ParticleColorOverLifetime: a two-key gradient multiplied into each particle's start colour,
// from `start` at birth to `end` at death.
#pragma once

#include "engine/core/Color.h"
#include "engine/io/Reflection.h"

namespace engine {

struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start = Color::white();
    Color end = Color(1, 1, 1, 0);

    Color Evaluate(float t) const { return enabled ? Color::Lerp(start, end, t) : Color::white(); }

    static void Reflect(TypeBuilder<ParticleColorOverLifetime>& t) {
        t.Field(CUFF_MEMBER(ParticleColorOverLifetime, enabled))
            .Field(CUFF_MEMBER(ParticleColorOverLifetime, start))
            .Field(CUFF_MEMBER(ParticleColorOverLifetime, end));
    }
};

}  // namespace engine
