// Physics: the static query and settings helpers, on the current world's PhysicsSystem. They
// have no world to go by, so they are the one place the physics layer asks for the current one.
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// One flag for the whole process, not kept per world.
bool g_queriesHitTriggers = true;

// Settles the caller's choice into a plain bool for PhysicsSystem: UseGlobal reads the flag at the
// time of the call, Collide gives true, and any other value gives false whatever the flag says.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? g_queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vector3 Physics::gravity() { return World::Current().gravity(); }
void Physics::gravity(const Vector3& g) {
    World& world = World::Current();
    // Stored before the sync, so that SyncTransforms runs with the new gravity already in the
    // world.
    world.gravity(g);
    PhysicsSystem::Of(world).SyncTransforms();
}

bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
// Affects later queries that pass UseGlobal; those naming their own choice are untouched.
void Physics::queriesHitTriggers(bool v) { g_queriesHitTriggers = v; }

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
    return PhysicsSystem::Get().OverlapSphere(centre, radius, layerMask, HitTriggers(q));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    return PhysicsSystem::Get().Raycast(origin, direction, hit, maxDistance, layerMask, HitTriggers(q));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    // For callers who need only the yes or no: the hit is filled in by the other overload and
    // dropped.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world stores whether layers collide, the opposite sense, so the flag is inverted here
    // and again in GetIgnoreLayerCollision: ignore true is written as collide false.
    PhysicsSystem::Get().physicsWorld().SetLayersCollide(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsSystem::Get().physicsWorld().LayersCollide(a, b);
}

}  // namespace engine
