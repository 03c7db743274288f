// Ease: the standard easing curves a transition can follow, plus their evaluation and names.
//
// Every ease maps t in [0, 1] to a progress value that is exactly 0 at t = 0 and exactly 1 at t = 1;
// Back and Elastic overshoot in between. Out is the mirror of In (Out(t) = 1 - In(1 - t)) and InOut
// runs In over the first half and Out over the second.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/io/Reflection.h"

namespace engine {

// Declared with its names in one list, so data files can write `"easeIn": "InBack"` and the names can
// never drift from the values.
// clang-format off
CUFF_ENUM(Ease,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce)
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The ease a new transition gets when none is set (a TweenService can change its own default).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The standard easing formulas (the usual closed forms; Back uses the classic 1.70158 overshoot).
namespace ease_detail {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;

inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

// The polynomial families differ only in their power.
inline float PolyIn(float t, int n) { return Pow(t, n); }
inline float PolyOut(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
inline float PolyInOut(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

}  // namespace ease_detail

// Progress for ease E at t strictly inside (0, 1): the formula alone, inlined where the ease is known
// at compile time (a run of transitions that share an ease steps without a switch per element).
template <Ease E>
inline float EaseCurve(float t) {
    using namespace ease_detail;
    if constexpr (E == Ease::Linear) {
        return t;
    } else if constexpr (E == Ease::InSine) {
        return 1.0f - std::cos(t * kPi * 0.5f);
    } else if constexpr (E == Ease::OutSine) {
        return std::sin(t * kPi * 0.5f);
    } else if constexpr (E == Ease::InOutSine) {
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    } else if constexpr (E == Ease::InQuad) {
        return PolyIn(t, 2);
    } else if constexpr (E == Ease::OutQuad) {
        return PolyOut(t, 2);
    } else if constexpr (E == Ease::InOutQuad) {
        return PolyInOut(t, 2);
    } else if constexpr (E == Ease::InCubic) {
        return PolyIn(t, 3);
    } else if constexpr (E == Ease::OutCubic) {
        return PolyOut(t, 3);
    } else if constexpr (E == Ease::InOutCubic) {
        return PolyInOut(t, 3);
    } else if constexpr (E == Ease::InQuart) {
        return PolyIn(t, 4);
    } else if constexpr (E == Ease::OutQuart) {
        return PolyOut(t, 4);
    } else if constexpr (E == Ease::InOutQuart) {
        return PolyInOut(t, 4);
    } else if constexpr (E == Ease::InQuint) {
        return PolyIn(t, 5);
    } else if constexpr (E == Ease::OutQuint) {
        return PolyOut(t, 5);
    } else if constexpr (E == Ease::InOutQuint) {
        return PolyInOut(t, 5);
    } else if constexpr (E == Ease::InExpo) {
        return std::exp2(10.0f * t - 10.0f);
    } else if constexpr (E == Ease::OutExpo) {
        return 1.0f - std::exp2(-10.0f * t);
    } else if constexpr (E == Ease::InOutExpo) {
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    } else if constexpr (E == Ease::InCirc) {
        return 1.0f - std::sqrt(1.0f - t * t);
    } else if constexpr (E == Ease::OutCirc) {
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    } else if constexpr (E == Ease::InOutCirc) {
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    } else if constexpr (E == Ease::InElastic) {
        constexpr float c = 2.0f * kPi / 3.0f;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    } else if constexpr (E == Ease::OutElastic) {
        constexpr float c = 2.0f * kPi / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    } else if constexpr (E == Ease::InOutElastic) {
        constexpr float c = 2.0f * kPi / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                        : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    } else if constexpr (E == Ease::InBack) {
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    } else if constexpr (E == Ease::OutBack) {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    } else if constexpr (E == Ease::InOutBack) {
        constexpr float c = kBackInOut;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((c + 1.0f) * u - c) * 0.5f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
    } else if constexpr (E == Ease::InBounce) {
        return 1.0f - OutBounce(1.0f - t);
    } else if constexpr (E == Ease::OutBounce) {
        return OutBounce(t);
    } else if constexpr (E == Ease::InOutBounce) {
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    } else {
        static_assert(E == Ease::Linear, "every ease has its formula above");
        return t;
    }
}

// Progress for t; t is clamped to [0, 1] first. The ends are exact for every ease, so a finished
// transition lands on its end value and the exponential forms (which only approach 0 and 1) need no
// special cases.
template <Ease E>
inline float EaseAt(float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return EaseCurve<E>(t);
}

namespace ease_detail {
template <size_t... I>
constexpr std::array<float (*)(float), sizeof...(I)> MakeEaseTable(std::index_sequence<I...>) {
    return {&EaseAt<static_cast<Ease>(I)>...};
}
inline constexpr auto kEaseTable = MakeEaseTable(std::make_index_sequence<kEaseCount>());
}  // namespace ease_detail

// EaseAt for an ease known only at run time.
inline float EaseEvaluate(Ease ease, float t) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? ease_detail::kEaseTable[i](t) : EaseAt<Ease::Linear>(t);
}

// "InOutQuad" and so on, as data files write them.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
