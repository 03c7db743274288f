// Mathf: float helpers in the conventions game code expects (degrees, clamped lerps).
#pragma once

#include <cmath>
#include <limits>

namespace engine::Mathf {

// Gives game code float and int helpers as pure functions: the only state is what the caller
// passes in, such as SmoothDamp's velocity. The angle helpers work in degrees and build on Repeat
// and DeltaAngle to take the short way round, while Sin, Cos and their inverses use radians, as
// the standard library does.
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, a denormal; not the rounding step near 1 that numeric_limits calls
// epsilon.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Abs(float v) { return std::fabs(v); }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Sin(float v) { return std::sin(v); }
inline float Cos(float v) { return std::cos(v); }
inline float Tan(float v) { return std::tan(v); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Pow(float a, float b) { return std::pow(a, b); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
// Halves go to the even neighbour, as game engines round.
inline float Round(float v) { return std::nearbyint(v); }
// Floor comes before the cast because a cast alone truncates towards zero: -1.5 must give -2, not
// -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline float Clamp(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
inline int Clamp(int v, int a, int b) { return v < a ? a : (v > b ? b : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// 0 when the ends are equal, never a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning target itself ends the motion exactly, without overshoot or rounding residue.
    if (Abs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000; the Epsilon term lets two
    // zeros pass the strict comparison.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8);
}
// Floor makes negatives wrap upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp catches rounding just
// outside the range.
inline float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    // A triangle wave: with length 3, t = 5 gives 3 - |5 - 3| = 1, on the way back down.
    return length - Abs(t - length);
}
// Shortest difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float cur, float target, float maxDelta) {
    float d = DeltaAngle(cur, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at cur + d, not target, to go the short way: 350 towards 10 by 5 gives 355. The result
    // isn't wrapped to 0..360.
    return MoveTowards(cur, cur + d, maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ is flat at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1 - t);
}
// Critically damped spring towards target; deltaTime is explicit (math knows no clock).
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;  // a paused frame moves nothing (and divides by nothing)
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it; at x = 1 it gives about 0.3683 against 0.3679.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Limits speed by chasing a nearer target, at most maxChange away; original keeps the real one
    // for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when out has reached or passed the real target, from either side; snapping to it also
    // makes the velocity zero.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

}  // namespace engine::Mathf
