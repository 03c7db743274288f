// Keyframe: one key of an AnimationCurve (time, value, and the slopes arriving and leaving).
#pragma once

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes in value per unit of time. An infinite slope holds the left key's value until the
    // next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

}  // namespace engine
