// Enemy registry: listens to the level's failure and cheers every registered fighter.
#include "enemies/EnemyManager.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "engine/render/Animator.h"
#include "game/GameManager.h"

using namespace engine;

namespace cuff {

Ref<EnemyManager> EnemyManager::instance;

void EnemyManager::Awake() { instance = this; }

void EnemyManager::Start() {
    if (GameManager* gm = GameManager::instance.get()) {
        Ref<EnemyManager> self = this;
        gm->Failed.AddListener([self] {
            if (self) self->GameFailed();
        });
    }
}

void EnemyManager::AddEnemy(Enemy* enemy) { enemies.emplace_back(enemy); }

void EnemyManager::RemoveEnemy(Enemy* enemy) {
    if (!enemy) return;
    auto it = std::find_if(enemies.begin(), enemies.end(),
                           [enemy](const Ref<Enemy>& e) { return e.get() == enemy; });
    if (it != enemies.end()) enemies.erase(it);
}

void EnemyManager::GameFailed() {
    // Index walk: a handler further down may register or remove fighters.
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* e = enemies[i].get();
        if (!e) continue;  // a destroyed fighter has nothing to play
        if (Animator* a = e->gameObject()->GetComponentInChildren<Animator>()) a->SetTrigger("isSuccess");
    }
}

}  // namespace cuff
