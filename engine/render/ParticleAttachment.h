// ParticleAttachment: names the transform a rope's free end is attached to. Game code reads
// `target` to learn where the end rests; the Rope on the same object follows it when the rope has
// no `freeEnd` of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace engine {

class ParticleAttachment : public Component {
public:
    Ref<Transform> target;

    static void Reflect(TypeBuilder<ParticleAttachment>& t) {
        t.Field(CUFF_MEMBER(ParticleAttachment, target));
    }
};

}  // namespace engine
