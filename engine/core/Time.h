// Time: the current world's clocks, read the way game code expects them. Engine code reads the
// clocks of the world it belongs to (world().time()).
// deltaTime is the scaled frame time, or the fixed step length while a fixed step runs.
#pragma once

#include "engine/core/World.h"

namespace engine::Time {

inline TimeState& Clocks() { return World::Current().time(); }

inline float deltaTime() { return Clocks().deltaTime; }
inline float unscaledDeltaTime() { return Clocks().unscaledDeltaTime; }
inline float fixedDeltaTime() { return Clocks().fixedDeltaTime; }
inline void fixedDeltaTime(float v) {
    Clocks().fixedDeltaTime = v > TimeState::kMinFixedStep ? v : TimeState::kMinFixedStep;
}
inline float timeScale() { return Clocks().timeScale; }
inline void timeScale(float v) { Clocks().timeScale = v < 0 ? 0 : v; }
inline float maximumDeltaTime() { return Clocks().maximumDeltaTime; }
inline float time() { return static_cast<float>(Clocks().time); }
inline float unscaledTime() { return static_cast<float>(Clocks().unscaledTime); }
inline float realtimeSinceStartup() { return static_cast<float>(Clocks().unscaledTime); }
inline float fixedTime() { return static_cast<float>(Clocks().fixedTime); }
inline int frameCount() { return Clocks().frameCount; }
inline bool inFixedTimeStep() { return Clocks().inFixedTimeStep; }

}  // namespace engine::Time
