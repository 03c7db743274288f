// Private to the physics world: what it keeps per body, and what every Bullet collision object's
// user pointer points at (Owner), so the pair filter and the contacts find their answers at hand.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_internal {

struct BodyRec;
struct ShapeRec;

// What a contact reports about one of its shapes. `order` is the shape's place in the order
// shapes were made, which contacts are sorted by.
struct ContactSide {
    uint32_t shape = 0, body = 0;
    uint32_t order = 0;
    uint64_t user = 0, bodyUser = 0;
    void* userPointer = nullptr;
    bool trigger = false;
};

struct Owner {
    BodyRec* body = nullptr;
    ShapeRec* trigger = nullptr;  // set on a trigger shape's own object
    // What the pair filter asks, at hand: the broadphase asks it for every overlap it finds.
    int layer = 0;
    BodyType type = BodyType::Static;
    bool solid = false;  // the body has a solid shape
    // When every contact point of the object is on one shape (a trigger, or a body with one
    // solid shape), that shape's side, so contacts need not look the shape up.
    bool single = false;
    ContactSide side;
};

struct BodyRec {
    uint32_t id = 0;
    uint32_t order = 0;  // place in the order bodies were made: steps walk bodies in this order
    BodyType type = BodyType::Dynamic;
    int layer = 0;
    uint64_t userId = 0;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetection detection = CollisionDetection::Discrete;

    std::unique_ptr<btCompoundShape> compound;
    // The Bullet body lives in the record (rb points at it), so the bodies a step walks are
    // next to each other rather than wherever the heap put them.
    std::optional<btRigidBody> rbStorage;
    btRigidBody* rb = nullptr;
    std::vector<ShapeRec*> solids;  // compound children, in child order
    std::vector<uint32_t> shapes;   // every shape of the body, in the order they were added
    std::vector<uint32_t> joints;   // every joint on either side of it
    int triggerCount = 0;
    bool inWorld = false;

    // Collected by AddForce/AddTorque until the next Step.
    bool pending = false;
    btVector3 force{0, 0, 0}, accel{0, 0, 0}, impulse{0, 0, 0}, deltaV{0, 0, 0};
    btVector3 torque{0, 0, 0}, angAccel{0, 0, 0}, angImpulse{0, 0, 0}, deltaW{0, 0, 0};

    // A kinematic body's pose to reach during the next Step (body frame, like Pose()).
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();

    // Bullet's body frame (centre of mass) within ours. A body with one solid shape has it at
    // that shape's centre, so the shape goes into Bullet bare: Bullet sweeps only convex bodies
    // for CCD, and the body then turns about the shape's own centre.
    btTransform com = btTransform::getIdentity();
    btTransform comInverse = btTransform::getIdentity();

    Owner owner;

    // The body's own pose, as the scene object sees it.
    btTransform Pose() const { return hasTarget ? target : rb->getWorldTransform() * comInverse; }
};

}  // namespace engine::physics_internal
