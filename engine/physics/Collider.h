// Collider: the shape of a scene object for the physics world. A collider is part of the body of
// the nearest Rigidbody on its own object or an ancestor; with none it is static (moving its
// transform moves it). The object's lossy scale scales the shape. Disabling the collider or
// deactivating its object takes it out of the world; enabling puts it back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
template <class T>
class TypeBuilder;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool v);
    // Centre of the shape in the object's own (scaled) units.
    Vector3 center() const { return center_; }
    void center(const Vector3& v);
    // Surface friction (0 = ice) and bounciness (0 = none) of this collider.
    float friction() const { return friction_; }
    void friction(float v);
    float bounciness() const { return bounciness_; }
    void bounciness(float v);

    // Nearest Rigidbody in the world on this object or an ancestor; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds of the shape at the transform's current pose.
    Aabb bounds() const;
    // In the physics world (enabled, on an active object).
    bool inWorld() const { return static_cast<bool>(shape_); }
    ShapeId shapeId() const { return shape_; }

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Kind and the kind's own dimensions.
    virtual void DescribeShape(ShapeDesc& d) const = 0;
    // A shape field was written: the world follows at once.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    Vector3 center_{0, 0, 0};
    bool isTrigger_ = false;
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;

    PhysicsSystem* system_ = nullptr;
    ShapeId shape_;
    BodyId ownBody_;  // the static body of a collider that belongs to no Rigidbody
    Rigidbody* body_ = nullptr;
    ShapeDesc desc_;  // as last given to the world
    uint32_t seenVersion_ = 0;
    // For a collider below its body: the versions between the two and the body's scale, as seen.
    uint32_t seenBetween_ = 0;
    Vector3 seenBodyScale_{0, 0, 0};
    // How collisions show this collider to the other side (see PhysicsSystem::SeenByOthers).
    Collision view_;
    bool viewStale_ = true;
};

}  // namespace engine
