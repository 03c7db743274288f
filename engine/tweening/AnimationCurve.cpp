// AnimationCurve: Hermite evaluation between sorted keys, clamped outside them.
#include "engine/tweening/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps keyframes sorted by time and turns a time into a value. The constructor, AddKey and
// OnAfterRead each restore the order, which evaluation relies on to find the range and the
// segment. Evaluate first folds an outside time back into the range when the wrap mode repeats,
// then EvaluateInside blends the two keys around it.
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe key) {
    // After equal times, so keys added at one time keep their order.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() only after it
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::OnAfterRead() { std::stable_sort(keys_.begin(), keys_.end(), EarlierKey); }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const float first = keys_.front().time, last = keys_.back().time;
    const float span = last - first;
    const WrapMode mode = time < first ? preWrapMode : time > last ? postWrapMode : WrapMode::Clamp;
    // A single key, or keys all at one time, have no span to divide by, so they take the clamped
    // path, as do infinite and NaN times.
    if (mode == WrapMode::Clamp || !(span > 0.0f) || !std::isfinite(time)) return EvaluateInside(time);
    // Both repeating modes measure from the first key, in whole passes over the keys.
    const float passes = std::floor((time - first) / span);
    float local = (time - first) - passes * span;
    // With keys from 0 to 2, time 2.5 is pass 1 with local 0.5; PingPong runs odd passes backwards
    // and reads 1.5. Time -0.5 floors to pass -1 with local 1.5, which PingPong turns into 0.5.
    if (mode == WrapMode::PingPong && std::fmod(std::fabs(passes), 2.0f) == 1.0f) local = span - local;
    return EvaluateInside(first + std::clamp(local, 0.0f, span));
}

float AnimationCurve::EvaluateInside(float time) const {
    // Needs at least one key, which Evaluate has checked. The negated test also sends NaN to the
    // first key.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // Finds the first key strictly later than time. The two returns above guarantee a key on each
    // side, so next - 1 and next are both valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, EarlierKey);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    // A non-finite tangent makes the segment a step: the earlier value holds until the next key's
    // time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
    // flat tangents from value 0 at time 0 to 4 at time 2, time 0.5 gives s = 0.25, h01 = 0.15625
    // and a result of 0.625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
