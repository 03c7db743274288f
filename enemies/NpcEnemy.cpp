// Hostile bystander: takes a crowd member with it, leaves an effect behind.
#include "enemies/NpcEnemy.h"

#include "crowd/PlayersMove.h"
#include "enemies/SceneUnloadWatch.h"
#include "engine/core/Layers.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "fx/FXRagdoll.h"

using namespace engine;

namespace cuff {

void NpcEnemy::Awake() { SceneUnloadWatch::Of(world()); }

void NpcEnemy::Start() {
    ani = gameObject()->GetComponentInChildren<Animator>();
    isFirst = true;
}

void NpcEnemy::OnTriggerEnter(Collider& other) {
    GameObject* member = other.gameObject();
    if (member->layer() != LayerMask::NameToLayer("Player")) return;
    // The crowd's root is on layer "Player" too; taking it would end the run.
    if (member->GetComponent<PlayersMove>()) return;
    // The member leaves the crowd at once; what the player sees is a limp copy thrown out sideways.
    if (FXRagdoll* ragdoll = member->GetComponentInChildren<FXRagdoll>()) {
        const float side = member->transform().position().x >= transform().position().x ? 1.0f : -1.0f;
        const Rigidbody* crowd = PlayersMove::instance ? PlayersMove::instance->GetComponent<Rigidbody>() : nullptr;
        const float forward = crowd ? crowd->velocity().z * kThrowKeepSpeed : 0.0f;
        ragdoll->ThrowCopy({side * kThrowSideSpeed, kThrowUpSpeed, forward}, {4.0f, 0, -side * 5.0f},
                           FXRagdoll::kLooseLayer, kThrownLifetime, "fx_ragdoll");
    }
    // Both go at the end of the frame, so a second member touching it in the same step goes too.
    Destroy(member);
    Destroy(gameObject());
}

void NpcEnemy::OnDestroy() {
    const GameObject* fx = fx_enemy.get();
    if (!fx) return;
    GameObject* copy = Instantiate(fx, transform().position(), Quaternion::identity());
    // While the scene unloads the effect still plays its start, then goes with the old scene.
    if (copy && SceneUnloadWatch::Of(world()).unloading()) world().DestroyImmediate(copy);
}

}  // namespace cuff
