// ParticleShape: where particles are born and which way they leave. A cone opens along the local
// +z axis from a disc of `radius` with half-angle `angle`; a sphere emits from inside its radius,
// straight outwards.
#pragma once

#include "engine/io/Reflection.h"

namespace engine {

CUFF_ENUM(ParticleShapeType, Cone, Sphere)

struct ParticleShape {
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;  // degrees
    float radius = 1.0f;

    static void Reflect(TypeBuilder<ParticleShape>& t) {
        t.Field(CUFF_MEMBER(ParticleShape, shapeType))
            .Field(CUFF_MEMBER(ParticleShape, angle))
            .Field(CUFF_MEMBER(ParticleShape, radius));
    }
};

}  // namespace engine
