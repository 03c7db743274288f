// Random: the engine's one generator (xoshiro128**), seedable so runs can be replayed.
// The same seed gives the same sequence on every machine.
#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::Random {

// One stream of the generator. The functions below draw from the game's stream.
class Stream {
public:
    explicit Stream(uint32_t seed = 0x5EEDu) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // From a up to but excluding b; a when b <= a.
    int Range(int a, int b);
    // Between a and b, both ends included (either order).
    float Range(float a, float b);
    // In [0, 1], both ends included.
    float value();

private:
    uint32_t s_[4];
};

// Seeds the game's stream and, from the same seed, the cosmetic one.
void InitState(uint32_t seed);
// A second stream for draws that must leave the game's sequence alone: what is only heard (the
// variation of a sound), so that a sound played or not never changes how a seeded run plays.
Stream& Cosmetic();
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
