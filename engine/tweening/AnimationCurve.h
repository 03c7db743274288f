// AnimationCurve: a value over time from keyframes joined by cubic Hermite segments. Authored in data
// files and also usable as a custom ease for a transition.
//
// In a data file: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...],
//                  "preWrapMode": "Clamp", "postWrapMode": "Loop"}; keys may come in any order.
#pragma once

#include <vector>

#include "engine/tweening/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // value on [timeStart, timeEnd].
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // A straight line between the two points (both tangents are its slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smoothstep between the two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Outside the key range the wrap modes apply (default: the nearest end key is held). An empty
    // curve is 0.
    float Evaluate(float time) const;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // Inserts in time order; returns the index of the new key.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    static void Reflect(TypeBuilder<AnimationCurve>& t) {
        t.Field("keys", &AnimationCurve::keys_)
            .Field(CUFF_MEMBER(AnimationCurve, preWrapMode))
            .Field(CUFF_MEMBER(AnimationCurve, postWrapMode));
    }
    // Data files may list keys in any order.
    void OnAfterRead();

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> keys_;
};

}  // namespace engine
