// Joint: ties this object's Rigidbody to `connectedBody` (or to where it stands in the world when
// that is empty) at `anchor`, with the limits of its kind. The joint exists while the component is
// enabled and both bodies are in the physics world; it is made (again) at the next fixed step after
// that becomes true, from the poses the bodies have then, which count as its rest pose.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;
template <class T>
class TypeBuilder;

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};  // the pivot, in this object's local space
    Vector3 axis{1, 0, 0};    // twist or hinge axis, in this object's local space
    bool enableCollision = false;

    // In the physics world now.
    bool isConnected() const { return static_cast<bool>(joint_); }
    // Makes, remakes or removes the world's joint to match the bodies; the fixed step calls it.
    void Sync();

    static void Reflect(TypeBuilder<Joint>& t);

protected:
    void FixedUpdate() override { Sync(); }
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }
    virtual void Describe(JointDesc& d) const = 0;

private:
    void Release();
    JointId joint_;
    BodyId madeA_, madeB_;
};

}  // namespace engine
