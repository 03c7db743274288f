// Keyframe: one key of an AnimationCurve (time, value, and the slopes arriving and leaving).
#pragma once

#include "engine/io/Reflection.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes in value per unit of time. An infinite slope holds the left key's value until the
    // next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static void Reflect(TypeBuilder<Keyframe>& t) {
        t.Field(CUFF_MEMBER(Keyframe, time))
            .Field(CUFF_MEMBER(Keyframe, value))
            .Field(CUFF_MEMBER(Keyframe, inTangent))
            .Field(CUFF_MEMBER(Keyframe, outTangent));
    }
};

// What a curve does before its first key and after its last: hold the end value, repeat the keys,
// or run them back and forth.
CUFF_ENUM(WrapMode, Clamp, Loop, PingPong)

}  // namespace engine
