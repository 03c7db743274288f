// Enemy animation companion: the animator follows the runner until it is caught.
#include "enemies/Enemy.h"

#include "enemies/EnemyMove.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/GameManager.h"

using namespace engine;

namespace cuff {

void Enemy::Start() {
    enemyMove = gameObject()->GetComponentInParent<EnemyMove>(true);
    rig = GetComponent<Rigidbody>();
    ani = GetComponent<Animator>();
    if (Animator* a = ani.get()) a->SetBool("isMove", true);
    fx_player = Resources::LoadTemplate("fx_player");
    if (GameManager* gm = GameManager::instance.get()) {
        Ref<Enemy> self = this;
        gm->Succeed.AddListener([self] {
            if (self) self->GameSuccess();
        });
    }
    index_attackBoss = Random::Range(2, 5);
}

void Enemy::Update() {
    EnemyMove* move = enemyMove.get();
    Animator* a = ani.get();
    // Once caught, the finale owns the pose: leave the animator alone.
    if (!move || move->isEnd || !a) return;
    a->SetBool("isOnGround", move->isOnGroud);
    // The rigid body is gone once caught; before that speed 10 plays at 1.
    if (Rigidbody* body = rig.get()) a->speed = body->velocity().magnitude() / 10.0f;
}

}  // namespace cuff
