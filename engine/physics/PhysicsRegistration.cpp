// Reflection entries for Rigidbody and the colliders.
#include "engine/physics/PhysicsRegistration.h"

#include "engine/io/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsEnumNames.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Ties each physics component type to the string name given here for reflection, with Collider and
// Joint entered ahead of the types that name them as their base, then asks for the enum types
// purely for the effect, as the results are dropped.
void RegisterPhysicsTypes() {
    RegisterType<Rigidbody>("Rigidbody");
    RegisterType<Collider>("Collider");
    RegisterType<BoxCollider, Collider>("BoxCollider");
    RegisterType<SphereCollider, Collider>("SphereCollider");
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterType<LayerCollisionMatrix>("LayerCollisionMatrix");
    RegisterType<Joint>("Joint");
    RegisterType<CharacterJoint, Joint>("CharacterJoint");
    RegisterType<HingeJoint, Joint>("HingeJoint");
    RegisterType<RagdollRig>("RagdollRig");
    // Enums used by game fields rather than ours (ForceMode) get their table here.
    TypeOf<ForceMode>();
    // An alias of CollisionDetection, so the names listed for that enum apply.
    TypeOf<CollisionDetectionMode>();
    // Combined names are sums of single flags: FreezePosition is 2 + 4 + 8 = 14, and FreezeAll is
    // 14 + 112 = 126.
    TypeOf<RigidbodyConstraints>();
}

}  // namespace engine
