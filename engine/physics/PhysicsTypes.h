// Small value types shared by the physics world and the components that drive it.
#pragma once

#include <compare>
#include <cstdint>

#include "engine/core/Vector3.h"

namespace engine {

// Handles into a PhysicsWorld: a slot and the generation it had when the thing was made, so a
// stale handle finds nothing even after its slot is reused. 0 means none.
struct BodyId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const BodyId&) const = default;
};

struct ShapeId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const ShapeId&) const = default;
};

struct JointId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const JointId&) const = default;
};

enum class BodyType { Static, Dynamic, Kinematic };

// Force: newtons over the step (dv = F/m * dt). Acceleration: m/s^2 over the step, mass ignored.
// Impulse: N*s at once (dv = J/m). VelocityChange: m/s at once. All are collected and applied at
// the start of the next Step. For torques the same with inertia in place of mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// The continuous kinds all turn on swept-sphere CCD; they differ in name only.
enum class CollisionDetection { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
using CollisionDetectionMode = CollisionDetection;

// Bit flags, world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// World-space axis-aligned box.
struct Aabb {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

}  // namespace engine
