// RagdollRig: a character's bone bodies, made from its parts, and the switch between its animated
// pose and physics. Enabled (the usual state) the character is animated: the bone bodies, colliders
// and joints are out of the physics world and cost nothing. Disabled, each bone is a dynamic body
// tied to its parent bone by its joint, starting from rest where the animation left it; enabling the
// rig again takes the bodies out and puts every bone back to the local pose it had when physics
// took over. Whatever drives the animation is switched by the caller (an effect disables the
// character's animator along with the rig).
//
// The bodies are made once, when physics first takes over (or Build() is called), on the parts
// named in `bones` — as kinematic bodies with trigger colliders, the way a ragdoll is authored, so
// that code switching them later only has to clear the two flags. Until then a character carries
// no bone components at all: a level full of animated characters costs no more than before. A part
// that already carries a Rigidbody (a copy of a character whose rig was made) keeps what it has.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/RagdollBone.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class Transform;

class RagdollRig : public Component {
public:
    std::vector<RagdollBone> bones;
    // Seconds of game time after physics takes over at which the bones are left lying as they are
    // and leave the physics world (0: never). A ragdoll that has come down costs nothing more, and
    // one that trembles at its limits stops. Switching back to animation still restores the pose.
    float settleTime = 0;

    // In the physics world now (switched to physics and not yet settled).
    bool simulated() const { return built_ && !enabled() && !settled_; }
    // Makes the bone bodies now if they are not made yet (switched off, out of the world).
    void Build();
    // The bodies made for `bones`, in list order (parts that were not found are left out).
    std::vector<Rigidbody*> Bodies() const;

    static void Reflect(TypeBuilder<RagdollRig>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Built {
        size_t bone = 0;  // index into `bones`
        Ref<Transform> part;
        Ref<Rigidbody> body;
        Ref<Collider> collider;
        Ref<Joint> joint;
        Vector3 savedPosition;
        Quaternion savedRotation;
    };
    void Settle();
    // Joints, colliders (first, or they would stay behind as static shapes) and bodies out.
    void TakeOut();

    std::vector<Built> built_list_;
    bool built_ = false;
    bool saved_ = false;
    bool settled_ = false;
};

}  // namespace engine
