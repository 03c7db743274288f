// BoxCollider: a box of `size` (object units) around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void size(const Vector3& v) {
        size_ = v;
        ShapeChanged();
    }
    static void Reflect(TypeBuilder<BoxCollider>& t);

protected:
    void DescribeShape(ShapeDesc& d) const override {
        d.kind = ShapeDesc::Box;
        d.size = size_;
    }

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
