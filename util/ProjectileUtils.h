// ProjectileUtils: launch velocities for ballistic throws at a chosen elevation angle.
//
// The overloads without gravity use the y component of the current world's gravity (the scene
// setting the physics step uses), or -9.81 when no world exists. Only gravity's y counts.
#pragma once

#include "engine/core/Vector3.h"

namespace cuff::ProjectileUtils {

// Velocity that takes a projectile from start through end, launched `angle` degrees above the
// horizontal. Zero when no speed at that angle reaches end (see CalculateSpeedFromAngle).
engine::Vector3 GetVelocity(const engine::Vector3& start, const engine::Vector3& end, float angle);
engine::Vector3 GetVelocity(const engine::Vector3& start, const engine::Vector3& end, float angle,
                            float gravityY);

// Launch speed for that angle, or 0 when there is none: the target lies on or above the line of
// the launch angle, gravity does not pull down, or start and end share their horizontal position
// (a throw with no horizontal reach has no speed for a given angle).
float CalculateSpeedFromAngle(const engine::Vector3& start, const engine::Vector3& end, float angle);
float CalculateSpeedFromAngle(const engine::Vector3& start, const engine::Vector3& end, float angle,
                              float gravityY);

// speed along the direction `angle` degrees above the horizontal, turned to face end. With start
// and end at the same horizontal position the direction is straight up at sin(angle) * speed.
engine::Vector3 ConvertSpeedToVector3(const engine::Vector3& start, const engine::Vector3& end, float speed,
                                      float angle);

}  // namespace cuff::ProjectileUtils
