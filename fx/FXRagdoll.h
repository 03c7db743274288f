// FXRagdoll: switches a character between animation and physics. With the ragdoll on, its bone
// bodies are left to the physics world, its animator and rig stop, and the props it carries come
// loose as physical copies at the scene root; off, the bones are kinematic triggers again, the
// animator and rig run, and the props are back on the character (the fallen copies stay).
//
// Each property write applies at once to every body in `rigidbodies`. Our data files list the rig,
// not the bodies it makes (a rig makes them when first needed), so a ragdoll whose list is empty
// has the rig make them and collects them (FindObjects) when it is switched on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class RagdollRig;
class Rigidbody;
class Transform;
}  // namespace engine

namespace cuff {

class FXRagdoll : public engine::Component {
public:
    // The level's layer for limp characters and loose props: the level's collision matrix lets it
    // meet only the ground and itself, so nothing loose can touch the chase.
    static constexpr const char* kLooseLayer = "Ragdoll";

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RagdollRig> rigBuilder;  // ragdoll rig
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::GameObject>> detachableObjects;
    engine::Ref<engine::Transform> rigRoot;

    bool IsKinematic() const { return isKinematic; }
    void IsKinematic(bool v);
    bool IsTrigger() const { return isTrigger; }
    void IsTrigger(bool v);
    const std::string& LayerName() const { return layerName; }
    // A name that is no layer moves nothing (and says so): the bodies keep their layers.
    void LayerName(const std::string& v);
    engine::CollisionDetectionMode CollisionDetecionMode() const { return collisionDetecionMode; }
    void CollisionDetecionMode(engine::CollisionDetectionMode v);
    bool EnableRagdoll() const { return enableRagdoll; }
    // Applies the whole switch on every write, also when the value does not change.
    void EnableRagdoll(bool v);

    // Sets every bone body's velocity: throws a character that has just gone limp.
    void Launch(const engine::Vector3& velocity, const engine::Vector3& spin = {0, 0, 0});
    // A copy of this character at the scene root where it stands, named `name`, gone limp on the
    // layer `layer` and thrown; it is removed `lifetime` seconds of game time later. For a
    // character that leaves the scene at once while the player should still see it fall.
    FXRagdoll* ThrowCopy(const engine::Vector3& velocity, const engine::Vector3& spin, const std::string& layer,
                         float lifetime, const std::string& name);

    void FindObjects();
    void RemoveAll();

    static void Reflect(engine::TypeBuilder<FXRagdoll>& t);

protected:
    void Start() override;

private:
    void EnsureBodies();

    bool isKinematic = true;
    bool isTrigger = true;
    std::string layerName;
    // Collision detection mode.
    engine::CollisionDetectionMode collisionDetecionMode = engine::CollisionDetectionMode::Discrete;
    bool enableRagdoll = false;
};

}  // namespace cuff
