// FXRagdoll: the switch, the props and the authoring helpers.
#include "fx/FXRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsEnumNames.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "fx/FXUtils.h"

using namespace engine;

namespace cuff {

// Puts the bones, animator, rig and props of a character through one switch. EnableRagdoll has
// EnsureBodies fill the body list, pushes the inverse of its argument through IsKinematic and
// IsTrigger, toggles the animator and rig, then swaps props for loose copies or shows them again.
// ThrowCopy runs the same switch on a clone and ends with Launch, which needs the bones to be
// non-kinematic by then.
void FXRagdoll::Reflect(TypeBuilder<FXRagdoll>& t) {
    t.Field(CUFF_MEMBER(FXRagdoll, animator))
        .Field(CUFF_MEMBER(FXRagdoll, rigBuilder))
        .Field(CUFF_MEMBER(FXRagdoll, rigidbodies))
        .Field(CUFF_MEMBER(FXRagdoll, detachableObjects))
        .Field(CUFF_MEMBER(FXRagdoll, rigRoot))
        .Field(CUFF_MEMBER(FXRagdoll, isKinematic))
        .Field(CUFF_MEMBER(FXRagdoll, isTrigger))
        .Field(CUFF_MEMBER(FXRagdoll, collisionDetecionMode))
        .Method("EnableRagdoll", static_cast<void (FXRagdoll::*)(bool)>(&FXRagdoll::EnableRagdoll))
        .Method(CUFF_MEMBER(FXRagdoll, FindObjects))
        .Method(CUFF_MEMBER(FXRagdoll, RemoveAll));
}

// Does not build the rig, so the list can still be empty afterwards; EnsureBodies collects again
// on the first property write.
void FXRagdoll::Start() {
    if (rigidbodies.empty()) FindObjects();
}

// Runs at the head of each property write. One EnableRagdoll call gets here three times (directly,
// through IsKinematic and through IsTrigger), so Build must tolerate repeated calls.
void FXRagdoll::EnsureBodies() {
    // A rig makes its bone bodies only when first needed: have them before the list is read.
    if (RagdollRig* rig = rigBuilder.get()) rig->Build();
    if (rigidbodies.empty()) FindObjects();
}

void FXRagdoll::IsKinematic(bool v) {
    EnsureBodies();
    isKinematic = v;
    for (const auto& ref : rigidbodies)
        if (Rigidbody* rb = ref.get()) rb->isKinematic(v);
}

void FXRagdoll::IsTrigger(bool v) {
    EnsureBodies();
    isTrigger = v;
    for (const auto& ref : rigidbodies)
        if (Rigidbody* rb = ref.get())
            if (auto* c = rb->gameObject()->GetComponent<Collider>()) c->isTrigger(v);
}

// The name is stored before it is looked up, so after an unknown name the getter returns it
// although no body has moved.
void FXRagdoll::LayerName(const std::string& v) {
    EnsureBodies();
    layerName = v;
    const int layer = LayerMask::NameToLayer(v);
    if (layer < 0) {
        Log::Warning("FXRagdoll on '" + gameObject()->name() + "': no layer named '" + v +
                     "'; the bodies keep their layers");
        return;
    }
    for (const auto& ref : rigidbodies)
        if (Rigidbody* rb = ref.get()) rb->gameObject()->layer(layer);
}

void FXRagdoll::CollisionDetecionMode(CollisionDetectionMode v) {
    EnsureBodies();
    collisionDetecionMode = v;
    for (const auto& ref : rigidbodies)
        if (Rigidbody* rb = ref.get()) rb->collisionDetectionMode(v);
}

// Overwrites the authored isKinematic and isTrigger values. Writing true twice drops no second
// copy of a prop, because a copied prop is hidden and the walk below stops at a hidden one.
void FXRagdoll::EnableRagdoll(bool v) {
    EnsureBodies();
    enableRagdoll = v;
    IsKinematic(!v);
    IsTrigger(!v);
    if (Animator* a = animator.get()) a->enabled(!v);
    if (RagdollRig* rig = rigBuilder.get()) rig->enabled(!v);
    if (v) {
        for (const auto& ref : detachableObjects) {
            GameObject* prop = ref.get();
            // The walk ends at the first prop that is not shown (as it always has).
            if (!prop || !prop->activeSelf()) break;
            Transform& from = prop->transform();
            GameObject* copy = Instantiate(prop, from.position(), from.rotation());
            // A failed copy leaves its prop showing on the character, and the walk goes on to the
            // next.
            if (!copy) continue;
            // Removed at once, so a timer set on the prop's FXUtils cannot stop or remove the
            // loose copy.
            if (auto* utils = copy->GetComponent<FXUtils>()) world().DestroyImmediate(utils);
            if (auto* rb = copy->GetComponent<Rigidbody>()) rb->isKinematic(false);
            copy->transform().SetPositionAndRotation(from.position(), from.rotation());
            prop->SetActive(false);
        }
    } else {
        for (const auto& ref : detachableObjects)
            if (GameObject* prop = ref.get()) prop->SetActive(true);
    }
}

// Skips kinematic bodies, so it has an effect only after EnableRagdoll(true) or
// IsKinematic(false). It reads the list as it is, without EnsureBodies.
void FXRagdoll::Launch(const Vector3& velocity, const Vector3& spin) {
    for (const auto& ref : rigidbodies)
        if (Rigidbody* rb = ref.get(); rb && !rb->isKinematic()) {
            rb->velocity(velocity);
            rb->angularVelocity(spin);
        }
}

FXRagdoll* FXRagdoll::ThrowCopy(const Vector3& velocity, const Vector3& spin, const std::string& layer,
                                float lifetime, const std::string& name) {
    Transform& from = transform();
    GameObject* copy = Instantiate(gameObject(), from.position(), from.rotation());
    if (!copy) return nullptr;
    copy->name(name);
    // The copy has no parent to inherit scale from, so its local scale must be the original's
    // world scale to look the same size.
    copy->transform().localScale(from.lossyScale());
    auto* ragdoll = copy->GetComponent<FXRagdoll>();
    // The layer is set before the bodies go physical, so they never simulate on the character's
    // old layer. Launch comes last because it would skip bones that are still kinematic.
    ragdoll->LayerName(layer);
    ragdoll->EnableRagdoll(true);
    ragdoll->Launch(velocity, spin);
    auto* removal = copy->AddComponent<FXUtils>();
    removal->enableAutoDestroy = true;
    removal->autoDestroyTime = lifetime;
    return ragdoll;
}

// Replaces the whole list, hand-picked entries included, but leaves it alone when rigRoot is
// empty. An animator that is already set is kept.
void FXRagdoll::FindObjects() {
    Transform* root = rigRoot.get();
    if (!root) return;
    rigidbodies.clear();
    for (Rigidbody* rb : root->gameObject()->GetComponentsInChildren<Rigidbody>()) rigidbodies.emplace_back(rb);
    if (!animator) animator = GetComponent<Animator>();
}

// On each bone the collider and joint go before the body they work with. The list keeps its
// length, so EnsureBodies will not collect again by itself.
void FXRagdoll::RemoveAll() {
    for (const auto& ref : rigidbodies) {
        Rigidbody* rb = ref.get();
        if (!rb) continue;
        GameObject* go = rb->gameObject();
        if (auto* c = go->GetComponent<Collider>()) world().DestroyImmediate(c);
        if (auto* j = go->GetComponent<Joint>()) world().DestroyImmediate(j);
        world().DestroyImmediate(rb);
    }
}

}  // namespace cuff
