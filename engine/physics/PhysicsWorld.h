// PhysicsWorld: rigid bodies, compound colliders, triggers, contacts and queries, on Bullet.
// The Rigidbody and Collider components drive it; nothing here knows about scene objects.
//
// Contract in short:
// - Step(dt) advances exactly one step of dt seconds, then rebuilds Contacts(): every pair of
//   shapes that touches (a contact at distance <= 0) gets Enter on its first step, Stay on each
//   further step and Exit on the first step it no longer touches. Removing or disabling a shape
//   (or destroying its body) while it touches yields that pair's Exit in the next Step. Sleeping
//   bodies keep their pairs. In each event `a` is the shape made first; events are sorted by
//   the order their two shapes were made in.
// - A pair with a trigger shape is a trigger contact and never pushes anything; it needs one of
//   the two bodies to be non-static. A collision pair needs one of the two bodies to be dynamic.
//   Shapes of the same body never pair. Layers are per body; SetLayersCollide filters pairs.
// - Writing a pose, velocity or force wakes the body. A kinematic body's new pose is reached
//   during the next Step, so it pushes dynamic bodies and meets triggers on the way; a dynamic
//   or static body's new pose is a teleport.
// - Joints tie two bodies (or one to the world) with limits; destroying either body removes its
//   joints. A joint between two bodies that are not dynamic does nothing until one is.
// - Drag: each step, before gravity, v *= 1 / (1 + drag * dt) (and the same for angular drag),
//   stable for any drag. Angular velocities are radians per second, world axes.
// - The centre of mass is the centre of the body's shape when it has one solid shape, else the
//   body's origin. Velocities are those of the centre of mass; poses are the body's own.
// - CCD (the continuous modes) works for bodies with one solid shape, the usual fast mover.
// - Ids are generation-checked handles into slots that are reused: a stale id (of a body, shape
//   or joint that is gone) never reaches what was made in its slot since. Unknown or stale ids
//   are ignored by setters and read as zero/none by getters.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/ShapeRaycastHit.h"

namespace engine {

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(const Vector3& g);  // default (0, -9.81, 0)
    Vector3 Gravity() const;

    // Bodies. None when the world holds as many bodies as ids can name (about a million).
    BodyId CreateBody(const BodyDesc& desc);
    // The same with the description's other fields at their defaults.
    BodyId CreateBody(BodyType type, const Vector3& position, const Quaternion& rotation, float mass = 1.0f,
                      int layer = 0, uint64_t userId = 0);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    size_t BodyCount() const;
    // Slots the id tables hold, live and free: they grow only with the most bodies or shapes
    // alive at once, not with how many were ever made.
    size_t BodySlotCount() const;
    size_t ShapeSlotCount() const;
    uint64_t BodyUserId(BodyId body) const;

    // Shapes. A shape lives on one body; destroying the body removes its shapes.
    ShapeId AddShape(BodyId body, const ShapeDesc& desc);
    void RemoveShape(ShapeId shape);
    void UpdateShape(ShapeId shape, const ShapeDesc& desc);  // any field; the kind may change too
    bool IsValid(ShapeId shape) const;
    BodyId ShapeBody(ShapeId shape) const;
    const ShapeDesc* Shape(ShapeId shape) const;  // null for an unknown id
    Aabb ShapeBounds(ShapeId shape) const;        // world AABB at the body's current pose

    // Pose. For a kinematic body the getters return the pose set for the next step.
    Vector3 Position(BodyId body) const;
    Quaternion Rotation(BodyId body) const;
    void SetPosition(BodyId body, const Vector3& p);
    void SetRotation(BodyId body, const Quaternion& q);
    void SetPose(BodyId body, const Vector3& p, const Quaternion& q);
    // Both at once, for code that reads the pose of many bodies each step.
    void GetPositionAndRotation(BodyId body, Vector3& p, Quaternion& q) const;

    Vector3 Velocity(BodyId body) const;
    void SetVelocity(BodyId body, const Vector3& v);
    Vector3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const Vector3& w);

    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float Drag(BodyId body) const;
    void SetDrag(BodyId body, float drag);  // default 0
    float AngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);  // default 0.05
    bool UseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool on);
    BodyType Type(BodyId body) const;
    // Switching to dynamic starts from rest; switching to kinematic keeps the current pose.
    void SetType(BodyId body, BodyType type);
    RigidbodyConstraints Constraints(BodyId body) const;
    void SetConstraints(BodyId body, RigidbodyConstraints c);
    int Layer(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    CollisionDetection CollisionDetectionMode(BodyId body) const;
    void SetCollisionDetectionMode(BodyId body, CollisionDetection mode);

    // Forces, collected until the next Step (see ForceMode). Dynamic bodies only.
    void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` with force * (1 - d / radius), d being the distance from
    // `centre` to the body's centre of mass; nothing when d > radius; no fall-off when radius <= 0.
    // The direction is taken from a point `upwardsModifier` below the centre, so a positive value
    // throws bodies upwards. Applied at the centre of mass (no spin).
    void AddExplosionForce(BodyId body, float force, const Vector3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Joints. None when a body is unknown, when A is B, or when B is none and A is not dynamic.
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;
    size_t JointCount() const;

    void WakeUp(BodyId body);
    void Sleep(BodyId body);  // stops the body and lets it sleep until something wakes it
    bool IsSleeping(BodyId body) const;

    // Layer collision matrix, symmetric; every pair collides by default.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Advances one step; dt <= 0 does nothing.
    void Step(float dt);
    const std::vector<ContactEvent>& Contacts() const;

    // Queries see the pose after the last Step or write. Results are in the order the shapes were made.
    std::vector<ShapeId> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask = ~0u,
                                       bool includeTriggers = true) const;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 ShapeRaycastHit& hit, bool includeTriggers = false) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
