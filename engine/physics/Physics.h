// Physics: static helpers on the current world's physics (queries, gravity, layer matrix).
// Queries first push transforms written by code, so they see the scene as it is now. Code that
// knows its world asks PhysicsSystem::Of(world) for the same queries.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // The scene's gravity (World::gravity), default (0, -9.81, 0); writing applies at once.
    static Vector3 gravity();
    static void gravity(const Vector3& g);

    // Default true: queries include trigger volumes.
    static bool queriesHitTriggers();
    static void queriesHitTriggers(bool v);

    // Colliders touching the sphere whose object's layer is in the mask, each once, in a fixed
    // order. A body with several colliders inside appears once per collider.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& centre, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix (symmetric; everything collides by default). Triggers follow it too.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
