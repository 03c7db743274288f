// ParticleEmission: how many particles a system makes — a steady rate and timed bursts.
#pragma once

#include <vector>

#include "engine/io/Reflection.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    // Scales the rate (not the bursts): fades fade emission in and out through it.
    float rateOverTimeMultiplier = 1.0f;
    std::vector<ParticleBurst> bursts;

    static void Reflect(TypeBuilder<ParticleEmission>& t) {
        t.Field(CUFF_MEMBER(ParticleEmission, enabled))
            .Field(CUFF_MEMBER(ParticleEmission, rateOverTime))
            .Field(CUFF_MEMBER(ParticleEmission, rateOverTimeMultiplier))
            .Field(CUFF_MEMBER(ParticleEmission, bursts));
    }
};

}  // namespace engine
