// Collider: joins and leaves the physics world with its enabled state; bounds from its shape.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Collider::~Collider() {
    if (system_) system_->Forget(*this);
}

// Negative friction becomes 0, but there is no upper limit: 2.5 stays 2.5. Bounciness, by
// contrast, is held to 0..1.
void Collider::friction(float v) {
    friction_ = v < 0 ? 0 : v;
    ShapeChanged();
}

void Collider::bounciness(float v) {
    bounciness_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    ShapeChanged();
}

void Collider::isTrigger(bool v) {
    // Writing the value it already has costs no reshape; the other setters reshape on each write.
    if (isTrigger_ == v) return;
    isTrigger_ = v;
    ShapeChanged();
}

void Collider::center(const Vector3& v) {
    center_ = v;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Out of the world there is no shape to rebuild, so the setter only leaves its value in the
    // field.
    if (system_ && shape_) system_->Reshape(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world the stored body is the answer, and null there means a static collider; no
    // search is made.
    if (shape_) return body_;
    // Out of the world: the body it would join.
    return system_ ? system_->FindBody(*this) : PhysicsSystem::Of(world()).FindBody(*this);
}

void Collider::OnEnable() { PhysicsSystem::Of(world()).Add(*this); }
void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}
void Collider::OnDestroy() {
    if (system_) system_->Forget(*this);
}

// Works from the transform and DescribeShape rather than from the world's shape, so it also
// answers for a disabled collider.
Aabb Collider::bounds() const {
    ShapeDesc d;
    DescribeShape(d);
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // Sizes take the scale without its sign, since a mirrored object would otherwise get negative
    // extents. The centre below keeps the sign: center (1, 0, 0) under scale (-2, 1, 1) moves to
    // (-2, 0, 0) before rotation.
    Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    Quaternion q = t.rotation();
    Vector3 c = t.position() + q * Vector3::Scale(center_, s);
    // Half extents of a box with local half sizes h, seen along the world axes.
    auto boxExtent = [&](const Vector3& h) {
        // Each world extent sums what the three rotated axes contribute to it. Half sizes (1, 1,
        // 1) turned 45 degrees about z give about 1.41 in x and y, and 1 in z.
        Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
        return Vector3{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                       std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                       std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
    };
    Vector3 e;
    switch (d.kind) {
        case ShapeDesc::Box:
            e = boxExtent(
                Vector3{std::fabs(d.size.x) * a.x, std::fabs(d.size.y) * a.y, std::fabs(d.size.z) * a.z} *
                0.5f);
            break;
        case ShapeDesc::Sphere: {
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
            // scale (1, 3, 2) gives 1.5.
            float r = std::fabs(d.radius) * std::max({a.x, a.y, a.z});
            e = {r, r, r};
            break;
        }
        case ShapeDesc::Capsule: {
            int axis = d.direction;
            float r = std::fabs(d.radius) * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
            // Half the distance between the cap centres. At scale 1, height 2 and radius 0.5 give
            // 0.5; height 0.5 would give -0.25, so it becomes 0 and leaves a sphere.
            float half = std::max(0.0f, std::fabs(d.height) * a[axis] * 0.5f - r);
            Vector3 dir;
            dir[axis] = 1;
            Vector3 w = q * dir;
            // The extent of the inner segment along each world axis, widened by the cap radius:
            // upright with half 0.5 and r 0.5, that is (0.5, 1, 0.5).
            e = {std::fabs(w.x) * half + r, std::fabs(w.y) * half + r, std::fabs(w.z) * half + r};
            break;
        }
    }
    return {c - e, c + e};
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center_)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
}
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size_); }
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius_); }
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_)
        .Range(0, 2);  // an axis index
}

}  // namespace engine
