// PhysicsSystem: the world's physics step. Owns the PhysicsWorld behind the Rigidbody and
// Collider components and, in each fixed step (after FixedUpdate):
//   1. pushes transforms written by code (Transform::version), layers and gravity to the world,
//   2. steps once (forces collected since the last step are applied at its start),
//   3. writes dynamic bodies' poses back to their transforms, parents first,
//   4. delivers contacts: trigger enter, stay, exit, then collision enter, stay, exit. Each goes
//      to every component (enabled or not) of the collider's object and, when the collider is
//      part of a body on another object, of that object too; only while the object is active.
//      Stay comes once per step per touching pair of colliders.
// Callbacks may destroy, deactivate or add anything: later callbacks of the same step skip
// colliders and objects that are gone.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
struct Collision;

class PhysicsSystem : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Physics;
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The world's system, made on first use. Get() is Of(World::Current()), for the static
    // Physics helpers, which have no world to go by; code that knows its world uses Of.
    static PhysicsSystem& Get();
    static PhysicsSystem& Of(World& world);

    PhysicsWorld& physicsWorld() { return physics_; }
    void FixedStep(float dt) override;
    // Pushes transforms, layers and gravity now; queries call it so they see code's latest writes.
    void SyncTransforms();

    // Queries on this world, after pushing code's latest transform writes (see Physics).
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                         bool includeTriggers);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, bool includeTriggers);

    // The collider behind a shape's user id; null when gone.
    Collider* ColliderOf(uint64_t userId) const;
    Collider* ColliderOf(ShapeId shape) const;

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Forget(Collider& c);  // destroyed: drop the user id too
    void Reshape(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);

    Rigidbody* FindBody(const Collider& c) const;
    ShapeDesc MakeDesc(Collider& c, const Rigidbody* rb) const;
    void Attach(Collider& c);
    void Detach(Collider& c);
    void WriteBack();
    void DeliverContacts();
    void PrefetchContact(const ContactEvent& e, int link) const;
    void Deliver(const ContactEvent& e);
    Collision& SeenByOthers(Collider& c);
    void SendTo(GameObject* target, const ContactEvent& e, Collider& other, const Collision* c);

    World& world_;
    PhysicsWorld physics_;
    Vector3 gravity_;
    std::vector<Collider*> colliders_;  // in the world, in the order they joined
    std::vector<Collider*> leaving_;    // of colliders_, out of the world while their object goes off
    std::vector<Rigidbody*> bodies_;    // in the world; sorted by depth when orderDirty_
    bool orderDirty_ = false;
    std::unordered_map<uint64_t, Ref<Collider>> byUserId_;
    std::vector<uint32_t> deliveryOrder_;  // indices into the world's contacts, in delivery order
    std::vector<Component*> receivers_;    // components of each SendTo, pushed and popped
};

}  // namespace engine
