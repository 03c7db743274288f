// Random: the engine's one generator (xoshiro128**), seedable so runs can be replayed.
// The same seed gives the same sequence on every machine.
#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::Random {

void InitState(uint32_t seed);
uint32_t Seed();
uint32_t NextUInt();
// From a up to but excluding b; a when b <= a.
int Range(int a, int b);
// Between a and b, both ends included (either order).
float Range(float a, float b);
// In [0, 1], both ends included.
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();
Quaternion rotation();

}  // namespace engine::Random
