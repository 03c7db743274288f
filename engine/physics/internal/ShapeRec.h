// Private to the physics world: what it keeps per shape, and building the Bullet shape from a
// description.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/physics/ShapeDesc.h"
#include "engine/physics/internal/BodyRec.h"
#include "engine/physics/internal/ShapeCache.h"

namespace engine::physics_internal {

struct ShapeRec {
    uint32_t id = 0;
    uint32_t order = 0;  // place in the order shapes were made: contacts and queries sort by it
    BodyRec* body = nullptr;
    ShapeDesc desc;
    std::shared_ptr<btCollisionShape> shape;         // shared with shapes of the same dimensions
    btTransform local = btTransform::getIdentity();  // in the body frame
    float innerRadius = 0.5f;                        // largest sphere that fits, for CCD
    std::unique_ptr<btCollisionObject> triggerObject;
    Owner owner;
};

inline ContactSide SideOf(const ShapeRec& s) {
    return {s.id, s.body->id, s.order, s.desc.userId, s.body->userId, s.desc.userPointer, s.desc.isTrigger};
}

// The shape of an object's contact point or query hit (a compound child by index).
inline ShapeRec* ShapeFor(const Owner& o, int childIndex) {
    if (o.trigger) return o.trigger;
    const auto& solids = o.body->solids;
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return solids.front();
}

// The shape's pose in the body frame from its description.
btTransform LocalPose(const ShapeDesc& d);
// Builds the Bullet shape (from the cache) and its pose in the body frame from the description.
void BuildShape(ShapeRec& s, ShapeCache& cache);

}  // namespace engine::physics_internal
