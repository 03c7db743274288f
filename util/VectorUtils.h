// VectorUtils: angle and length operations on 2D vectors, and ranges stored as 2D vectors
// (x = lower end, y = upper end). Angles in radians unless the name says Deg.
#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"

namespace cuff::VectorUtils {

// atan2(v.y, v.x), in -pi..pi; 0 for the zero vector.
float GetRad(const engine::Vector2& v);
float GetDeg(const engine::Vector2& v);

// Limits v's length to 0..mag (a negative mag counts as 0), keeping its direction.
void ClampMag(engine::Vector2& v, float mag);
// Same direction, length mag. The zero vector has direction 0, so it becomes (mag, 0).
void SetMag(engine::Vector2& v, float mag);
// Same length, direction rad (or deg).
void SetRad(engine::Vector2& v, float rad);
void SetDeg(engine::Vector2& v, float deg);
void SetRadMag(engine::Vector2& v, float rad, float mag);

// Uniform draw from the engine generator, both ends included; either order of the ends.
float Random(const engine::Vector2& range);
int Random(const engine::Vector2Int& range);

// Where value lies in the range (not limited to 0..1). A range with equal ends has no inside:
// 0, never a division by zero.
float PercentOf(const engine::Vector2& range, float value);
// The point at that fraction of the range, not limited.
float PercentBy(const engine::Vector2& range, float percent);

}  // namespace cuff::VectorUtils
