// Private to the physics world: conversions between our math types and Bullet's, and the small
// settings helpers every part of the world uses.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_internal {

constexpr float kMinExtent = 1e-4f;
constexpr float kMinMass = 1e-6f;
constexpr float kDefaultBoxMargin = 0.04f;
constexpr int kLayerCount = 32;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

inline btQuaternion ToBt(const Quaternion& q) {
    btQuaternion r(q.x, q.y, q.z, q.w);
    float len = r.length();
    if (!(len > 1e-6f) || !std::isfinite(len)) return btQuaternion::getIdentity();
    return r / len;
}
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
inline btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

inline int ClampLayer(int layer) { return std::clamp(layer, 0, kLayerCount - 1); }

// A body that cannot turn keeps a zero angular velocity, for which Bullet's gyroscopic term is
// zero: skip computing it.
inline void SetAngularFactor(btRigidBody& rb, RigidbodyConstraints c) {
    const btVector3 factor = AngularFactor(c);
    rb.setAngularFactor(factor);
    int flags = rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (factor.isZero()) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    rb.setFlags(flags);
}

}  // namespace engine::physics_internal
