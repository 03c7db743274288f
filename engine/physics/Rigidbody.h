// Rigidbody: puts its object under the physics world. Its colliders are those on its object and
// on descendants without a Rigidbody of their own. Settings written before the body is in the
// world (object inactive, not yet woken) are applied when it joins; velocities are kept too.
//
// Poses: a position or rotation written to the transform by code reaches the body before the
// next step (a teleport for a dynamic body; for a kinematic one a move that pushes what is in
// the way). After each step a dynamic body writes its pose back to the transform.
// Angular velocities are radians per second, world axes. Forces collect until the next step.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class PhysicsWorld;
template <class T>
class TypeBuilder;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void mass(float v);
    float drag() const { return drag_; }
    void drag(float v);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float v);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool v);
    // A kinematic body is moved by code only; turning it dynamic starts it from rest.
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool v);
    RigidbodyConstraints constraints() const;
    void constraints(RigidbodyConstraints v);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void collisionDetectionMode(CollisionDetectionMode v);

    Vector3 velocity() const;
    void velocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void angularVelocity(const Vector3& w);

    // The body's pose; writing teleports the body and the transform together.
    Vector3 position() const;
    void position(const Vector3& p);
    Quaternion rotation() const;
    void rotation(const Quaternion& q);
    // Reached during the next step (a kinematic body sweeps there); the transform follows after it.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // force * (1 - d / radius) away from `centre` (d: distance to the centre of mass; nothing beyond
    // radius, no fall-off for radius <= 0), aimed from `upwardsModifier` below the centre.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    BodyId bodyId() const { return body_; }

    static void Reflect(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    PhysicsWorld* Physics() const;  // null while the body is not in the world

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::vector<RigidbodyConstraints> constraints_;  // combined; a list in data files
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    Vector3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};  // kept while out of the world

    PhysicsSystem* system_ = nullptr;
    BodyId body_;
    uint32_t seenVersion_ = 0;
    int seenLayer_ = 0;
    int depth_ = 0;       // in the hierarchy, for writing poses back parents first
    bool moved_ = false;  // MovePosition/MoveRotation: write the pose back after the step
    // The transform's version before and after the last pose write-back: a collider on this
    // object that saw the first and finds the second has nothing new to look at.
    uint32_t writtenFrom_ = 0, writtenTo_ = 0;
};

}  // namespace engine
