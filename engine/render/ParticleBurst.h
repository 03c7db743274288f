// ParticleBurst: `count` particles at once, `time` seconds into each cycle of a particle system.
#pragma once

#include "engine/io/Reflection.h"

namespace engine {

struct ParticleBurst {
    float time = 0;
    int count = 30;

    static void Reflect(TypeBuilder<ParticleBurst>& t) {
        t.Field(CUFF_MEMBER(ParticleBurst, time)).Field(CUFF_MEMBER(ParticleBurst, count)).Range(0, 100000);
    }
};

}  // namespace engine
