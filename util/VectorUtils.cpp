// VectorUtils: 2D vector and range helpers.
#include "util/VectorUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Random.h"

namespace cuff::VectorUtils {

using engine::Vector2;
using engine::Vector2Int;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float GetRad(const Vector2& v) { return std::atan2(v.y, v.x); }

float GetDeg(const Vector2& v) { return GetRad(v) * kRadToDeg; }

void ClampMag(Vector2& v, float mag) {
    float length = v.magnitude();
    float limit = std::max(mag, 0.0f);
    // Within the limit the vector stays bit for bit; going through cos/sin would add noise.
    if (length > limit) SetMag(v, limit);
}

void SetMag(Vector2& v, float mag) {
    float a = GetRad(v);
    v = {std::cos(a) * mag, std::sin(a) * mag};
}

void SetRad(Vector2& v, float rad) {
    float m = v.magnitude();
    v = {m * std::cos(rad), m * std::sin(rad)};
}

void SetDeg(Vector2& v, float deg) { SetRad(v, deg * kDegToRad); }

void SetRadMag(Vector2& v, float rad, float mag) { v = {std::cos(rad) * mag, std::sin(rad) * mag}; }

float Random(const Vector2& range) {
    // lo + (hi - lo) * 1 can round past hi when the ends differ much in size; the range is a promise.
    return std::clamp(engine::Random::Range(range.x, range.y), std::min(range.x, range.y),
                      std::max(range.x, range.y));
}

int Random(const Vector2Int& range) {
    int lo = std::min(range.x, range.y);
    int hi = std::max(range.x, range.y);
    if (hi < INT_MAX) return engine::Random::Range(lo, hi + 1);
    // hi + 1 would overflow: the same multiply-shift draw as the engine's, over a 64-bit span.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint64_t r = (static_cast<uint64_t>(engine::Random::NextUInt()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

float PercentOf(const Vector2& range, float value) {
    float width = range.y - range.x;
    if (width == 0) return 0;
    return (value - range.x) / width;
}

float PercentBy(const Vector2& range, float percent) { return range.x + (range.y - range.x) * percent; }

}  // namespace cuff::VectorUtils
