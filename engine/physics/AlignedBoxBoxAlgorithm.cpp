#include "engine/physics/AlignedBoxBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
// How far from a right angle two axes may be and still count as lined up.
constexpr btScalar kAligned = 1e-5f;

bool IsTrigger(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Whether a contact's push can turn the object.
bool Turns(const btCollisionObject& o) {
    const btRigidBody* rb = btRigidBody::upcast(&o);
    return rb && rb->getInvMass() > 0 && !rb->getAngularFactor().fuzzyZero();
}
}  // namespace

AlignedBoxBoxAlgorithm::AlignedBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
    : btBoxBoxCollisionAlgorithm(nullptr, ci, body0, body1) {
    btManifoldArray manifolds;
    getAllContactManifolds(manifolds);
    if (manifolds.size() > 0) manifold_ = manifolds[0];
}

btCollisionAlgorithm* AlignedBoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(AlignedBoxBoxAlgorithm));
    return new (memory) AlignedBoxBoxAlgorithm(ci, body0, body1);
}

bool AlignedBoxBoxAlgorithm::Collide(const btTransform& t0, const btVector3& half0, const btTransform& t1,
                                     const btVector3& half1, Contact& out) {
    const btMatrix3x3& r0 = t0.getBasis();
    // Box 1's axes in box 0's frame; lined up when each is one of box 0's axes, either way round.
    const btMatrix3x3 rel = r0.transposeTimes(t1.getBasis());
    btVector3 h1;  // box 1's half extents along box 0's axes
    for (int i = 0; i < 3; ++i) {
        int hits = 0;
        for (int j = 0; j < 3; ++j) {
            const btScalar a = std::fabs(rel[i][j]);
            if (a > 1 - kAligned) {
                h1[i] = half1[j];
                ++hits;
            } else if (a > kAligned) {
                return false;
            }
        }
        if (hits != 1) return false;
    }
    const btVector3 c = (t1.getOrigin() - t0.getOrigin()) * r0;  // box 1's centre in box 0's frame

    // The axis of least overlap separates the boxes the shortest way.
    int axis = -1;
    btScalar best = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar gap = std::fabs(c[i]) - half0[i] - h1[i];  // negative: overlap
        if (gap > 0) {  // apart: no new points; the manifold keeps its near ones for a while
            out.count = 0;
            return true;
        }
        if (axis < 0 || gap > best) {
            axis = i;
            best = gap;
        }
    }
    const btScalar side = c[axis] < 0 ? -1 : 1;  // box 1 lies on this side of box 0
    btVector3 localNormal(0, 0, 0);
    localNormal[axis] = -side;
    out.normalOnB = r0 * localNormal;
    out.distance = best;

    // The face of box 1 that faces box 0, cut to where the boxes overlap across the axis.
    const int j = (axis + 1) % 3, k = (axis + 2) % 3;
    auto range = [&](int a, btScalar& lo, btScalar& hi) {
        lo = std::max(-half0[a], c[a] - h1[a]);
        hi = std::min(half0[a], c[a] + h1[a]);
        if (lo > hi) lo = hi = btScalar(0.5) * (lo + hi);  // just touching across this axis
    };
    btScalar loJ, hiJ, loK, hiK;
    range(j, loJ, hiJ);
    range(k, loK, hiK);
    const btScalar face = c[axis] - side * h1[axis];
    const btScalar js[2] = {loJ, hiJ}, ks[2] = {loK, hiK};
    const int nj = loJ == hiJ ? 1 : 2, nk = loK == hiK ? 1 : 2;
    out.count = 0;
    for (int a = 0; a < nj; ++a)
        for (int b = 0; b < nk; ++b) {
            // Round the face's rim so the points keep one winding.
            const int bb = a == 0 ? b : nk - 1 - b;
            btVector3 p;
            p[axis] = face;
            p[j] = js[a];
            p[k] = ks[bb];
            out.points[out.count++] = t0 * p;
        }
    return true;
}

void AlignedBoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1,
                                              const btDispatcherInfo& info, btManifoldResult* result) {
    if (!manifold_) return;
    const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
    Contact contact;
    if (!Collide(body0->getWorldTransform(), box0->getHalfExtentsWithMargin(), body1->getWorldTransform(),
                 box1->getHalfExtentsWithMargin(), contact)) {
        btBoxBoxCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    result->setPersistentManifold(manifold_);
    // One point, the face's centre, serves a trigger (it only asks whether the boxes touch) and
    // a pair neither of which a contact can turn (static, kinematic or rotation frozen): the
    // corners would only share out the same push, at four times the solver's work.
    if (contact.count > 1 &&
        (IsTrigger(*body0->getCollisionObject()) || IsTrigger(*body1->getCollisionObject()) ||
         (!Turns(*body0->getCollisionObject()) && !Turns(*body1->getCollisionObject())))) {
        btVector3 centre(0, 0, 0);
        for (int i = 0; i < contact.count; ++i) centre += contact.points[i];
        contact.points[0] = centre / btScalar(contact.count);
        contact.count = 1;
    }
    for (int i = 0; i < contact.count; ++i)
        result->addContactPoint(contact.normalOnB, contact.points[i], contact.distance);
    result->refreshContactPoints();
}

}  // namespace engine
