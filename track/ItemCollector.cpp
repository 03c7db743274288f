// ItemCollector: crediting a pickup and sending it off.
#include "track/ItemCollector.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/DataManager.h"
#include "track/Item.h"
#include "tween/TweenScale.h"
#include "ui/UIGame.h"

using namespace engine;

namespace cuff {

bool ItemCollector::Collect(Item& item) {
    if (item.Collected() || item.IsRejecting()) return false;
    item.Collected(true);
    ++itemsCollected;
    moneyCollected += item.amount;
    if (PlayerData* record = DataManager::SavedPlayerData()) record->AddMoney(item.amount);
    if (AudioData* sound = item.audioCollect.get()) sound->Play();
    GameObject* go = item.gameObject();
    // "+ amount" where the pickup was, kept on that spot as the camera runs on.
    UIGame::ShowPoints(item.amount, go->transform().position() + Vector3{0, 1.2f, 0});
    for (Collider* c : go->GetComponents<Collider>()) c->enabled(false);
    if (TweenScale* scale = go->GetComponent<TweenScale>()) scale->Out();
    world().Destroy(go, kVanishSeconds);
    return true;
}

}  // namespace cuff
