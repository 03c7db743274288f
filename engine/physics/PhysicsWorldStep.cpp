// PhysicsWorld step: forces collected until the step, drag, kinematic moves, sleeping, and the
// step itself.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using namespace physics_internal;

// Collects pushes on bodies and advances the simulation by one step of the caller's length.
// AddLinear and AddAngular sum each push under its ForceMode, mark the body pending and wake it.
// Impl::Step turns the sums into velocity through ApplyPending, applies drag, sends kinematic
// bodies to their targets and runs Bullet; after that it moves triggers along, marks the bounding
// boxes stale for the queries and gathers contacts.
void PhysicsWorld::Impl::ApplyPending(BodyRec& b, float dt) {
    btRigidBody& rb = *b.rb;
    float invMass = rb.getInvMass();
    // Force and acceleration act over the step and so scale with dt, while impulse and velocity
    // change act at once. For mass 2 and dt 0.02, a force of 100 adds 1 and an impulse of 100 adds
    // 50. A linear factor of 0 blocks its axis.
    btVector3 dv =
        (b.force * (invMass * dt) + b.accel * dt + b.impulse * invMass + b.deltaV) * rb.getLinearFactor();
    btVector3 dw =
        (rb.getInvInertiaTensorWorld() * (b.torque * dt + b.angImpulse) + b.angAccel * dt + b.deltaW) *
        rb.getAngularFactor();
    rb.setLinearVelocity(rb.getLinearVelocity() + dv);
    rb.setAngularVelocity(rb.getAngularVelocity() + dw);
    // A push counts for one step only, so a lasting force has to be added again before each step.
    b.force = b.accel = b.impulse = b.deltaV = btVector3(0, 0, 0);
    b.torque = b.angAccel = b.angImpulse = b.deltaW = btVector3(0, 0, 0);
    b.pending = false;
}

void PhysicsWorld::Impl::AddLinear(BodyRec& b, const btVector3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            b.force += v;
            break;
        case ForceMode::Acceleration:
            b.accel += v;
            break;
        case ForceMode::Impulse:
            b.impulse += v;
            break;
        case ForceMode::VelocityChange:
            b.deltaV += v;
            break;
    }
    b.pending = true;
    // Bullet does not integrate a sleeping body, so without this the push would not move it.
    b.rb->activate(true);
}

void PhysicsWorld::Impl::AddAngular(BodyRec& b, const btVector3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            b.torque += v;
            break;
        case ForceMode::Acceleration:
            b.angAccel += v;
            break;
        case ForceMode::Impulse:
            b.angImpulse += v;
            break;
        case ForceMode::VelocityChange:
            b.deltaW += v;
            break;
    }
    b.pending = true;
    b.rb->activate(true);
}

void PhysicsWorld::Impl::Step(float dt) {
    // The list holds plain pointers and is rebuilt only on this flag, so the flag must be set
    // whenever a body is added, removed or changes type.
    if (movingStale) {
        moving.clear();
        for (BodyRec* b : bodies)
            if (b->type != BodyType::Static) moving.push_back(b);
        movingStale = false;
    }
    for (BodyRec* bp : moving) {
        BodyRec& b = *bp;
        btRigidBody& rb = *b.rb;
        if (b.type == BodyType::Kinematic) {
            if (b.hasTarget) {
                // Bullet derives the kinematic velocity from the last pose to this one. The
                // body never sleeps, and its triggers are always active, so the step itself
                // refreshes their boxes before it looks for pairs.
                rb.setWorldTransform(b.target * b.com);
                // A target serves one step; without a new one the body stays put and its derived
                // velocity falls to zero.
                b.hasTarget = false;
                PlaceTriggers(b, false);
            }
            continue;
        }
        if (b.type != BodyType::Dynamic) continue;
        // Comes before drag, so that this step's pushes are damped as well.
        if (b.pending) ApplyPending(b, dt);
        if (rb.isActive()) {
            // Dividing keeps the direction however large the drag: with dt 0.02, drag 50 halves
            // the velocity, where a factor of 1 - drag * dt would reach 0 and beyond that turn the
            // body round.
            if (b.drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + b.drag * dt)));
            if (b.angularDrag > 0)
                rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b.angularDrag * dt)));
        }
        // Stored before the solver changes it, so the velocity a body brought into a contact is
        // still known afterwards.
        stepVelocities[b.id & IdPool<BodyRec>::kIndexMask] = rb.getLinearVelocity();
    }

    // With 0 substeps Bullet takes a single step of exactly dt instead of saving up time for fixed
    // steps, which matches the dt used for forces and drag above.
    world.stepSimulation(dt, 0, dt);

    for (BodyRec* bp : moving) {
        BodyRec& b = *bp;
        if (b.type == BodyType::Kinematic) {
            // Bullet works this velocity out during the step, so it can be read only now.
            stepVelocities[b.id & IdPool<BodyRec>::kIndexMask] = b.rb->getLinearVelocity();
        } else if (b.type == BodyType::Dynamic && b.triggerCount > 0 && b.rb->isActive()) {
            PlaceTriggers(b, false);
        }
    }
    aabbsStale = true;
    GatherContacts();
}

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    if (BodyRec* b = impl_->FindDynamic(id)) impl_->AddLinear(*b, ToBt(force), mode);
}
void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    if (BodyRec* b = impl_->FindDynamic(id)) impl_->AddAngular(*b, ToBt(torque), mode);
}
void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& worldPoint,
                                      ForceMode mode) {
    BodyRec* b = impl_->FindDynamic(id);
    if (!b) return;
    btVector3 f = ToBt(force);
    // Bullet keeps a body's origin at its centre of mass, so this is the lever arm: arm (1, 0, 0)
    // with force (0, 10, 0) gives torque (0, 0, 10).
    btVector3 arm = ToBt(worldPoint) - b->rb->getWorldTransform().getOrigin();
    impl_->AddLinear(*b, f, mode);
    impl_->AddAngular(*b, arm.cross(f), mode);
}
void PhysicsWorld::AddExplosionForce(BodyId id, float force, const Vector3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = impl_->FindDynamic(id);
    if (!b) return;
    Vector3 p = FromBt(b->rb->getWorldTransform().getOrigin());
    float d = Vector3::Distance(p, centre);
    if (radius > 0 && d > radius) return;
    // Falls off linearly: force 100, radius 10 and distance 4 give 60. A radius of 0 or less means
    // full force at any distance.
    float magnitude = radius > 0 ? force * (1.0f - d / radius) : force;
    // Lowering the centre tilts the push upwards; the distance above still uses the real centre.
    Vector3 dir = (p - (centre - Vector3::up() * upwardsModifier)).normalized();
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    impl_->AddLinear(*b, ToBt(dir * magnitude), mode);
}

void PhysicsWorld::WakeUp(BodyId id) {
    if (BodyRec* b = impl_->FindDynamic(id)) b->rb->activate(true);
}
void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = impl_->FindDynamic(id);
    if (!b) return;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    // Pushes still waiting are dropped too, or the next step would give the sleeping body a
    // velocity.
    b->pending = false;
    b->force = b->accel = b->impulse = b->deltaV = btVector3(0, 0, 0);
    b->torque = b->angAccel = b->angImpulse = b->deltaW = btVector3(0, 0, 0);
    b->rb->setActivationState(ISLAND_SLEEPING);
}
bool PhysicsWorld::IsSleeping(BodyId id) const {
    BodyRec* b = impl_->FindDynamic(id);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Step(float dt) {
    // The negated test also turns away NaN, and isfinite stops an infinite step.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}
}  // namespace engine
