// Enemy: the fleeing runner's animation companion and fighter hooks. Drives the animator from the
// runner's ground state and speed until the enemy is caught, and holds the handcuff model shown
// on the enemy once it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace engine {
class Rigidbody;
class Animator;
}  // namespace engine

namespace cuff {

class EnemyMove;

class Enemy : public engine::Component {
public:
    // --- editor ---
    engine::Ref<engine::Transform> shouKao;  // handcuff model; its object stays inactive until caught
    engine::Ref<engine::Transform> RopePoint;
    engine::Ref<engine::Transform> currentEnemy;
    bool isFirst = false;
    int index = 0;

    // --- taken at start ---
    engine::Ref<engine::Rigidbody> rig;  // rigidbody
    engine::Ref<engine::Animator> ani;   // animator
    engine::Ref<EnemyMove> enemyMove;
    engine::Ref<engine::GameObject> fx_player;  // loaded for fights; nothing spawns it
    int index_attackBoss = 0;                   // 2..4, drawn at start; nothing reads it

    // Success handler, subscribed to GameManager.Succeed: enemies have nothing to do then.
    void GameSuccess() {}
    // Fight entry point; fights are not part of the game yet.
    void StartFight(engine::Transform* /*enemy*/) {}

    static void Reflect(engine::TypeBuilder<Enemy>& t) {
        t.Field(CUFF_MEMBER(Enemy, shouKao))
            .Field(CUFF_MEMBER(Enemy, RopePoint))
            .Field(CUFF_MEMBER(Enemy, currentEnemy))
            .Field(CUFF_MEMBER(Enemy, isFirst))
            .Field(CUFF_MEMBER(Enemy, index))
            .Method(CUFF_MEMBER(Enemy, GameSuccess));
    }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace cuff
