// EnemyManager: the level's registry of enemy fighters. When the level reports failure, every
// registered fighter plays its victory animation.
#pragma once

#include <vector>

#include "enemies/Enemy.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

class EnemyManager : public engine::Component {
public:
    static engine::Ref<EnemyManager> instance;

    engine::Ref<engine::Transform> boss;         // the level's boss; kept for fights
    engine::Ref<engine::Transform> AttackPoint;  // where fights would happen; kept for fights
    std::vector<engine::Ref<Enemy>> enemies;     // registered fighters, may be authored

    void AddEnemy(Enemy* enemy);
    // Removes the first occurrence only; a fighter registered twice stays registered once.
    void RemoveEnemy(Enemy* enemy);
    // Failure handler: trigger "isSuccess" on each fighter's first animator, in list order.
    void GameFailed();

    static void Reflect(engine::TypeBuilder<EnemyManager>& t) {
        t.Field(CUFF_MEMBER(EnemyManager, boss))
            .Field(CUFF_MEMBER(EnemyManager, AttackPoint))
            .Field(CUFF_MEMBER(EnemyManager, enemies))
            .Method(CUFF_MEMBER(EnemyManager, GameFailed));
    }

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace cuff
