// Rigidbody: settings and motion, forwarded to the body while it is in the world.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"
#include "engine/physics/PhysicsEnumNames.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Covers a component that dies while still registered, so the system is not left with a pointer to
// it. One that never joined has a null system_ and skips this.
Rigidbody::~Rigidbody() {
    if (system_ && body_) system_->Remove(*this);
}

// Decides for the accessors below whether they talk to the body or fall back on the component.
// Both tests are needed: system_ is dereferenced here, and callers pass body_ on unchecked.
PhysicsWorld* Rigidbody::Physics() const { return system_ && body_ ? &system_->physicsWorld() : nullptr; }

// The system is looked up from the object's current world at each enable, not once at
// construction.
void Rigidbody::OnEnable() { PhysicsSystem::Of(world()).Add(*this); }
void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}
void Rigidbody::OnDestroy() {
    if (system_) system_->Remove(*this);
}

// The pattern for the plain settings: the field is stored first and unconditionally, because the
// getter reads it and it must outlast the time out of the world; the body is only told if there is
// one.
void Rigidbody::mass(float v) {
    mass_ = v;
    if (auto* p = Physics()) p->SetMass(body_, v);
}
void Rigidbody::drag(float v) {
    drag_ = v;
    if (auto* p = Physics()) p->SetDrag(body_, v);
}
void Rigidbody::angularDrag(float v) {
    angularDrag_ = v;
    if (auto* p = Physics()) p->SetAngularDrag(body_, v);
}
void Rigidbody::useGravity(bool v) {
    useGravity_ = v;
    if (auto* p = Physics()) p->SetUseGravity(body_, v);
}
void Rigidbody::isKinematic(bool v) {
    // Rewriting the current value must not sync transforms or set the body's type again.
    if (isKinematic_ == v) return;
    isKinematic_ = v;
    if (auto* p = Physics()) {
        // The transform may hold a pose written since the last step: start the new kind from it.
        system_->SyncTransforms();
        p->SetType(body_, v ? BodyType::Kinematic : BodyType::Dynamic);
    }
}
RigidbodyConstraints Rigidbody::constraints() const {
    RigidbodyConstraints c = RigidbodyConstraints::None;
    // Flags are OR-ed, so duplicates in the list do no harm and an empty list gives None.
    for (RigidbodyConstraints f : constraints_) c = c | f;
    return c;
}
void Rigidbody::constraints(RigidbodyConstraints v) {
    constraints_.clear();
    // Splits the mask into single flags, testing the seven bits from 1 to 64: a mask of 5 is
    // stored as the entries 1 and 4. A flag above 64 would need a higher bound to be kept in the
    // list.
    for (uint32_t bit = 1; bit <= 64; bit <<= 1)
        if (static_cast<uint32_t>(v) & bit) constraints_.push_back(static_cast<RigidbodyConstraints>(bit));
    if (auto* p = Physics()) p->SetConstraints(body_, v);
}
void Rigidbody::collisionDetectionMode(CollisionDetectionMode v) {
    collisionDetectionMode_ = v;
    if (auto* p = Physics()) p->SetCollisionDetectionMode(body_, v);
}

Vector3 Rigidbody::velocity() const {
    auto* p = Physics();
    return p ? p->Velocity(body_) : velocity_;
}
// Unlike the settings, a velocity goes to one place only. While the body is in the world velocity_
// is not updated here, so read it through the getter.
void Rigidbody::velocity(const Vector3& v) {
    if (auto* p = Physics())
        p->SetVelocity(body_, v);
    else
        velocity_ = v;
}
Vector3 Rigidbody::angularVelocity() const {
    auto* p = Physics();
    return p ? p->AngularVelocity(body_) : angularVelocity_;
}
void Rigidbody::angularVelocity(const Vector3& w) {
    if (auto* p = Physics())
        p->SetAngularVelocity(body_, w);
    else
        angularVelocity_ = w;
}

Vector3 Rigidbody::position() const {
    auto* p = Physics();
    return p ? p->Position(body_) : transform().position();
}
void Rigidbody::position(const Vector3& v) {
    transform().position(v);
    if (auto* p = Physics()) {
        p->SetPosition(body_, v);
        // Read after the transform write above, so that it records the version that write
        // produced: the body already has this pose.
        seenVersion_ = transform().version();
    }
}
Quaternion Rigidbody::rotation() const {
    auto* p = Physics();
    return p ? p->Rotation(body_) : transform().rotation();
}
void Rigidbody::rotation(const Quaternion& q) {
    transform().rotation(q);
    if (auto* p = Physics()) {
        p->SetRotation(body_, q);
        seenVersion_ = transform().version();
    }
}
void Rigidbody::MovePosition(const Vector3& v) {
    if (auto* p = Physics()) {
        p->SetPosition(body_, v);
        // The transform is left alone here, so the flag is what brings it along. Without a body no
        // step will do that, hence the direct write in the other branch.
        moved_ = true;
    } else {
        transform().position(v);
    }
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    if (auto* p = Physics()) {
        p->SetRotation(body_, q);
        moved_ = true;
    } else {
        transform().rotation(q);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Out of the world a force is dropped, not kept for later as a velocity is.
    if (auto* p = Physics()) p->AddForce(body_, force, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (auto* p = Physics()) p->AddTorque(body_, torque, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (auto* p = Physics()) p->AddForceAtPosition(body_, force, worldPoint, mode);
}
void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (auto* p = Physics()) p->AddExplosionForce(body_, force, centre, radius, upwardsModifier, mode);
}

void Rigidbody::WakeUp() {
    if (auto* p = Physics()) p->WakeUp(body_);
}
void Rigidbody::Sleep() {
    if (auto* p = Physics()) p->Sleep(body_);
}
bool Rigidbody::IsSleeping() const {
    auto* p = Physics();
    // Also false when there is no body, so false alone does not mean the body is being simulated.
    return p && p->IsSleeping(body_);
}

// Binds the fields themselves, so a value written through reflection runs no setter and is not
// forwarded to a live body by them. Velocities are not listed.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode_)
        .Method(CUFF_MEMBER(Rigidbody, WakeUp))
        .Method(CUFF_MEMBER(Rigidbody, Sleep));
}

}  // namespace engine
