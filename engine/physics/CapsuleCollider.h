// CapsuleCollider: a capsule `height` end to end along `direction` (0 = x, 1 = y, 2 = z) around
// `center`; a height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void radius(float v) {
        radius_ = v;
        ShapeChanged();
    }
    float height() const { return height_; }
    void height(float v) {
        height_ = v;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void direction(int v) {
        direction_ = v < 0 ? 0 : (v > 2 ? 2 : v);
        ShapeChanged();
    }
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

protected:
    void DescribeShape(ShapeDesc& d) const override {
        d.kind = ShapeDesc::Capsule;
        d.radius = radius_;
        d.height = height_;
        d.direction = direction_ < 0 ? 0 : (direction_ > 2 ? 2 : direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
