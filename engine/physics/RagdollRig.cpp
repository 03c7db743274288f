// RagdollRig: bodies on the bones, and taking them in and out of the physics world.
#include "engine/physics/RagdollRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Attached switched off, so nothing enters the physics world while the character is animated.
template <class T>
T* AddOff(GameObject& go) {
    auto c = std::make_unique<T>();
    c->enabled(false);
    return static_cast<T*>(go.AttachComponent(std::move(c)));
}

Collider* MakeCollider(GameObject& go, const RagdollBone& b) {
    Collider* c = nullptr;
    switch (b.shape) {
        case RagdollShape::Box: {
            auto* box = AddOff<BoxCollider>(go);
            box->size(b.size);
            c = box;
            break;
        }
        case RagdollShape::Sphere: {
            auto* sphere = AddOff<SphereCollider>(go);
            sphere->radius(b.radius);
            c = sphere;
            break;
        }
        case RagdollShape::Capsule: {
            auto* capsule = AddOff<CapsuleCollider>(go);
            capsule->radius(b.radius);
            capsule->height(b.height);
            c = capsule;
            break;
        }
    }
    c->center(b.center);
    c->isTrigger(true);
    return c;
}

}  // namespace

void RagdollRig::Reflect(TypeBuilder<RagdollRig>& t) {
    t.Field(CUFF_MEMBER(RagdollRig, bones)).Field(CUFF_MEMBER(RagdollRig, settleTime));
}

std::vector<Rigidbody*> RagdollRig::Bodies() const {
    std::vector<Rigidbody*> out;
    for (const Built& b : built_list_)
        if (Rigidbody* rb = b.body.get()) out.push_back(rb);
    return out;
}

void RagdollRig::Build() {
    if (built_ || bones.empty()) return;
    built_ = true;
    for (size_t index = 0; index < bones.size(); ++index) {
        const RagdollBone& bone = bones[index];
        Transform* part = transform().Find(bone.part);
        if (!part) {
            Log::Warning("RagdollRig on '" + gameObject()->name() + "': no part '" + bone.part + "'");
            continue;
        }
        GameObject& go = *part->gameObject();
        Built b;
        b.bone = index;
        b.part = part;
        if (Rigidbody* existing = go.GetComponent<Rigidbody>()) {
            b.body = existing;
            b.collider = go.GetComponent<Collider>();
            b.joint = go.GetComponent<Joint>();
        } else {
            auto* rb = AddOff<Rigidbody>(go);
            rb->mass(bone.mass);
            rb->isKinematic(true);
            rb->angularDrag(3.0f);
            b.body = rb;
            b.collider = MakeCollider(go, bone);
        }
        built_list_.push_back(std::move(b));
    }
    // Joints once every body exists, so a bone may name a parent listed after it.
    for (Built& b : built_list_) {
        const RagdollBone* bone = &bones[b.bone];
        if (b.joint || bone->parent.empty()) continue;
        Rigidbody* parentBody = nullptr;
        if (Transform* p = transform().Find(bone->parent)) parentBody = p->gameObject()->GetComponent<Rigidbody>();
        if (!parentBody) {
            Log::Warning("RagdollRig on '" + gameObject()->name() + "': bone '" + bone->part +
                         "' hangs from '" + bone->parent + "', which has no body");
            continue;
        }
        GameObject& go = *b.part->gameObject();
        Joint* joint = nullptr;
        if (bone->joint == RagdollJoint::Hinge) {
            auto* hinge = AddOff<HingeJoint>(go);
            hinge->minLimit = bone->minLimit;
            hinge->maxLimit = bone->maxLimit;
            joint = hinge;
        } else {
            auto* cone = AddOff<CharacterJoint>(go);
            cone->swingAxis = bone->swingAxis;
            cone->swing1Limit = cone->swing2Limit = bone->swingLimit;
            cone->twistLimit = bone->twistLimit;
            joint = cone;
        }
        joint->connectedBody = parentBody;
        joint->axis = bone->axis;
        b.joint = joint;
    }
}

void RagdollRig::TakeOut() {
    for (Built& b : built_list_) {
        if (Joint* j = b.joint.get()) j->enabled(false);
        if (Collider* c = b.collider.get()) c->enabled(false);
        if (Rigidbody* rb = b.body.get()) rb->enabled(false);
    }
}

void RagdollRig::OnEnable() {
    // Back to animation: out of the world, and every bone where it was when physics took over.
    CancelInvoke("settle");
    TakeOut();
    if (saved_)
        for (Built& b : built_list_)
            if (Transform* t = b.part.get()) t->SetLocalPositionAndRotation(b.savedPosition, b.savedRotation);
    saved_ = false;
    settled_ = false;
}

void RagdollRig::Settle() {
    if (enabled() || settled_) return;
    settled_ = true;
    TakeOut();  // the bones keep the pose physics left them in
}

void RagdollRig::OnDisable() {
    Build();
    for (Built& b : built_list_) {
        Transform* t = b.part.get();
        if (!t) continue;
        b.savedPosition = t->localPosition();
        b.savedRotation = t->localRotation();
        if (Rigidbody* rb = b.body.get()) {
            // From rest: a body keeps the velocity it had when it last left the world.
            rb->velocity(Vector3::zero());
            rb->angularVelocity(Vector3::zero());
            rb->enabled(true);
        }
        if (Collider* c = b.collider.get()) c->enabled(true);
        if (Joint* j = b.joint.get()) j->enabled(true);
    }
    saved_ = true;
    settled_ = false;
    // Delayed calls run while the component is off, which it is for as long as physics has the bones.
    if (settleTime > 0) Invoke("settle", settleTime, [this] { Settle(); });
}

}  // namespace engine
