// Player: the marker every crowd member receives when it joins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace engine {
class Rigidbody;
class Animator;
}  // namespace engine

namespace cuff {

class Player : public engine::Component {
public:
    engine::Ref<engine::GameObject> fx_player;
    engine::Ref<engine::Rigidbody> rig;  // rigidbody
    engine::Ref<engine::Animator> ani;   // animator
    engine::Ref<engine::Transform> currentEnemy;
    int index = 0;
    int index_attackBoss = 0;

    void GameSuccess() {}
    void StartFight(engine::Transform* /*enemy*/) {}

    static void Reflect(engine::TypeBuilder<Player>& t) {
        t.Field(CUFF_MEMBER(Player, index)).Method(CUFF_MEMBER(Player, GameSuccess));
    }

protected:
    void OnEnable() override;
};

}  // namespace cuff
