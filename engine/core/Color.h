// Color: linear RGBA floats, 0..1 per channel (not clamped by arithmetic).
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Mathf.h"
#include "engine/core/Vector4.h"

namespace engine {

// A plain value type for colour arithmetic, opaque black by default. The operators treat alpha
// like the other channels, and the interpolation functions are built on them. Lerp limits t and
// then defers to LerpUnclamped. The vector conversions map r, g, b, a to x, y, z, w in that order,
// and FromHex yields either a whole colour or nothing.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // A warm yellow rather than pure (1, 1, 0): the green and blue values are 235/255 and 4/255.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: white times 0.5 is half-transparent grey, so restore a afterwards if only
    // the brightness should change.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Compares channels exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;

    // A t outside 0..1 extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    static Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    Vector4 ToVector4() const { return {r, g, b, a}; }
    static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
    // "#RRGGBB" or "#RRGGBBAA" (the # is optional); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex) {
        if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        auto nib = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Alpha starts at 1, so the six-digit form comes out opaque.
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            int hi = nib(hex[i * 2]), lo = nib(hex[i * 2 + 1]);
            // One bad digit rejects the whole string, even when earlier channels have been read.
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make one byte: "80" is 8 * 16 + 0 = 128, or about 0.502, and "FF" is
            // exactly 1.
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
};

constexpr Color operator*(float s, const Color& c) { return c * s; }

}  // namespace engine
