// FXExplosion: pushes every rigid body with a collider inside a sphere away from a point, with a
// strength drawn per collider from forceRange (a body with two colliders inside is pushed twice),
// and shakes the camera through the impulse source on its own object, if any. Strengths come from
// the engine's cosmetic stream, so an explosion never changes what the game draws after it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class FXExplosion : public engine::Component {
public:
    int layerMask = -1;  // bits of the layers searched; all by default
    bool explodeOnStart = false;
    engine::Vector3 offset{0, 0, 0};  // the centre, in the object's local space
    float radius = 5;
    engine::Vector2 forceRange{500, 1000};
    float upward = 1;  // the explosion's upward modifier

    void Explode();

    static void Reflect(engine::TypeBuilder<FXExplosion>& t) {
        t.Field(CUFF_MEMBER(FXExplosion, layerMask))
            .Field(CUFF_MEMBER(FXExplosion, explodeOnStart))
            .Field(CUFF_MEMBER(FXExplosion, offset))
            .Field(CUFF_MEMBER(FXExplosion, radius))
            .Field(CUFF_MEMBER(FXExplosion, forceRange))
            .Field(CUFF_MEMBER(FXExplosion, upward))
            .Method(CUFF_MEMBER(FXExplosion, Explode));
    }

protected:
    void Start() override {
        if (explodeOnStart) Explode();
    }
};

}  // namespace cuff
