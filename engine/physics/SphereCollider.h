// SphereCollider: a sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void radius(float v) {
        radius_ = v;
        ShapeChanged();
    }
    static void Reflect(TypeBuilder<SphereCollider>& t);

protected:
    void DescribeShape(ShapeDesc& d) const override {
        d.kind = ShapeDesc::Sphere;
        d.radius = radius_;
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
