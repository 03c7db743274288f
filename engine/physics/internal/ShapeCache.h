// Private to the physics world: one Bullet shape for every set of shapes with the same kind and
// dimensions (the tiles of a floor, a crowd's members), so the narrow phase reads a few shapes
// rather than one per collider. Bullet shapes hold no per-object state, so sharing is safe.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>

namespace engine::physics_internal {

class ShapeCache {
public:
    enum Kind : uint32_t { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };

    // The shared shape for these dimensions (box: half extents and margin; sphere: radius;
    // capsule: radius and cylinder length), made on first use, gone with its last user.
    std::shared_ptr<btCollisionShape> Get(Kind kind, float a, float b = 0, float c = 0, float d = 0) {
        const Key key{kind, std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b),
                      std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(d)};
        auto it = shapes_.find(key);
        if (it != shapes_.end())
            if (auto shape = it->second.lock()) return shape;
        std::shared_ptr<btCollisionShape> shape(Make(kind, a, b, c, d), [this, key](btCollisionShape* s) {
            auto found = shapes_.find(key);
            if (found != shapes_.end() && found->second.expired()) shapes_.erase(found);
            delete s;
        });
        shapes_[key] = shape;
        return shape;
    }

    size_t Size() const { return shapes_.size(); }

private:
    using Key = std::array<uint32_t, 5>;

    static btCollisionShape* Make(Kind kind, float a, float b, float c, float d) {
        switch (kind) {
            case Box: {
                auto* box = new btBoxShape(btVector3(a, b, c));
                box->setMargin(d);
                return box;
            }
            case Sphere:
                return new btSphereShape(a);
            case CapsuleX:
                return new btCapsuleShapeX(a, b);
            case CapsuleY:
                return new btCapsuleShape(a, b);
            case CapsuleZ:
                return new btCapsuleShapeZ(a, b);
        }
        return nullptr;
    }

    std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
};

}  // namespace engine::physics_internal
