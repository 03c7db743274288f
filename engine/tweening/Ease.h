// Ease: the standard easing curves a transition can follow, plus their evaluation and names.
//
// Every ease maps t in [0, 1] to a progress value that is exactly 0 at t = 0 and exactly 1 at t = 1;
// Back and Elastic overshoot in between. Out is the mirror of In (Out(t) = 1 - In(1 - t)) and InOut
// runs In over the first half and Out over the second.
#pragma once

#include <optional>
#include <string_view>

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

// Progress for t; t is clamped to [0, 1] first.
float EaseEvaluate(Ease ease, float t);

// "InOutQuad" and so on, as data files write them.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
