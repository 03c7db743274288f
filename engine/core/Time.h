// Time: the current world's clocks, read the way game code expects them.
// deltaTime is the scaled frame time, or the fixed step length while a fixed step runs.
#pragma once

#include "engine/core/World.h"

namespace engine::Time {

inline float deltaTime() { return World::Current().time().deltaTime; }
inline float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
inline float fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
inline void fixedDeltaTime(float v) {
    World::Current().time().fixedDeltaTime = v > TimeState::kMinFixedStep ? v : TimeState::kMinFixedStep;
}
inline float timeScale() { return World::Current().time().timeScale; }
inline void timeScale(float v) { World::Current().time().timeScale = v < 0 ? 0 : v; }
inline float maximumDeltaTime() { return World::Current().time().maximumDeltaTime; }
inline float time() { return static_cast<float>(World::Current().time().time); }
inline float unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
inline float realtimeSinceStartup() { return static_cast<float>(World::Current().time().unscaledTime); }
inline float fixedTime() { return static_cast<float>(World::Current().time().fixedTime); }
inline int frameCount() { return World::Current().time().frameCount; }
inline bool inFixedTimeStep() { return World::Current().time().inFixedTimeStep; }

}  // namespace engine::Time
