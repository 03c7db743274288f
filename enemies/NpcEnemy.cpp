// Hostile bystander: takes a crowd member with it, leaves an effect behind.
#include "enemies/NpcEnemy.h"

#include "crowd/PlayersMove.h"
#include "enemies/SceneUnloadWatch.h"
#include "engine/core/Layers.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"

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
