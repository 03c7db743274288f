// UIMoneyCounter: the saved money onto the counter.
#include "ui/UIMoneyCounter.h"

#include "game/DataManager.h"

using namespace engine;

namespace cuff {

void UIMoneyCounter::Start() {
    if (!counter) counter = GetComponent<UICounter>();
    UICounter* c = counter.get();
    PlayerData* record = DataManager::SavedPlayerData();
    if (!c || !record) return;
    c->count = record->money;  // what was saved before this run is no gain of it
    c->Count(record->money);
}

void UIMoneyCounter::Update() {
    UICounter* c = counter.get();
    PlayerData* record = DataManager::PlayerData();
    if (c && record && record->money != c->Count()) c->Count(record->money);
}

}  // namespace cuff
