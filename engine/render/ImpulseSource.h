// ImpulseSource: GenerateImpulse() shakes the main camera's view — a few quick wobbles of
// `amplitude` metres that die away over `duration` seconds. Impulses add up while they overlap.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {

class ImpulseSource : public Component {
public:
    float amplitude = 0.25f;  // metres
    float frequency = 12.0f;  // wobbles per second
    float duration = 0.5f;    // seconds to die away

    void GenerateImpulse() { GenerateImpulseWithForce(1.0f); }
    void GenerateImpulseWithForce(float force);

    static void Reflect(TypeBuilder<ImpulseSource>& t) {
        t.Field(CUFF_MEMBER(ImpulseSource, amplitude))
            .Field(CUFF_MEMBER(ImpulseSource, frequency))
            .Field(CUFF_MEMBER(ImpulseSource, duration))
            .Method(CUFF_MEMBER(ImpulseSource, GenerateImpulse))
            .Method(CUFF_MEMBER(ImpulseSource, GenerateImpulseWithForce));
    }
};

}  // namespace engine
