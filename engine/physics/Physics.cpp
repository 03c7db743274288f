// Physics: the static query and settings helpers, on the current world's PhysicsSystem.
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
bool g_queriesHitTriggers = true;

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? g_queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vector3 Physics::gravity() { return World::Current().gravity(); }
void Physics::gravity(const Vector3& g) {
    World::Current().gravity(g);
    PhysicsSystem::Get().SyncTransforms();
}

bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::queriesHitTriggers(bool v) { g_queriesHitTriggers = v; }

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
    PhysicsSystem& s = PhysicsSystem::Get();
    s.SyncTransforms();
    std::vector<Collider*> out;
    for (ShapeId id : s.physicsWorld().OverlapSphere(centre, radius, layerMask, HitTriggers(q)))
        if (Collider* c = s.ColliderOf(id)) out.push_back(c);
    return out;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    PhysicsSystem& s = PhysicsSystem::Get();
    s.SyncTransforms();
    ShapeRaycastHit h;
    if (!s.physicsWorld().Raycast(origin, direction, maxDistance, layerMask, h, HitTriggers(q))) return false;
    Collider* c = s.ColliderOf(h.shape);
    if (!c) return false;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem::Get().physicsWorld().SetLayersCollide(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsSystem::Get().physicsWorld().LayersCollide(a, b);
}

}  // namespace engine
