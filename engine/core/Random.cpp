// xoshiro128** seeded through splitmix32.
#include "engine/core/Random.h"

#include <cmath>

namespace engine::Random {

namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint32_t& z) {
    z += 0x9E3779B9u;
    uint32_t r = z;
    r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
    r = (r ^ (r >> 13)) * 0xC2B2AE35u;
    return r ^ (r >> 16);
}
struct State {
    Stream game;
    Stream cosmetic;
    uint32_t seed = 0;
    bool seeded = false;
};
State& St() {
    static State st;
    return st;
}
Stream& Game() {
    if (!St().seeded) InitState(0x5EEDu);
    return St().game;
}
}  // namespace

void Stream::Seed(uint32_t seed) {
    uint32_t z = seed;
    for (auto& v : s_) v = SplitMix(z);
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

uint32_t Stream::NextUInt() {
    uint32_t* s = s_;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Stream::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift keeps the draw unbiased enough for game use and is exact for small spans.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(a + static_cast<int64_t>(r));
}

float Stream::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Stream::Range(float a, float b) {
    // Rounding in a + (b - a) * t can land one ulp outside the ends; the ends are a promise.
    float r = a + (b - a) * value();
    return a < b ? Mathf::Clamp(r, a, b) : Mathf::Clamp(r, b, a);
}

void InitState(uint32_t seed) {
    State& st = St();
    st.seeded = true;
    st.seed = seed;
    st.game.Seed(seed);
    st.cosmetic.Seed(seed ^ 0xC05E71C5u);
}

Stream& Cosmetic() {
    Game();
    return St().cosmetic;
}

uint32_t Seed() {
    Game();
    return St().seed;
}

uint32_t NextUInt() { return Game().NextUInt(); }

int Range(int a, int b) { return Game().Range(a, b); }

float value() { return Game().value(); }

float Range(float a, float b) { return Game().Range(a, b); }

Vector3 insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        if (m > 1e-3f) return p / m;
    }
}

Quaternion rotation() {
    // Uniform over all orientations (three uniform Euler angles would crowd the poles).
    float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace engine::Random
