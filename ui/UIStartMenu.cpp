// UIStartMenu: waiting for the first hold.
#include "ui/UIStartMenu.h"

#include <limits>

#include "crowd/PlayersMove.h"
#include "engine/core/World.h"
#include "engine/render/Input.h"
#include "game/DataManager.h"
#include "game/GamePause.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

using namespace engine;

namespace cuff {

Ref<UIStartMenu> UIStartMenu::instance;

int UIStartMenu::RecordLevel() {
    PlayerData* record = DataManager::SavedPlayerData();
    int done = record ? record->level : 0;
    // A record of 0 completed levels gives level 1, and 4 gives 5. A negative count also gives 1,
    // and the largest int is returned unchanged because adding one would overflow.
    return done < 0 ? 1 : done == std::numeric_limits<int>::max() ? done : done + 1;
}

int UIStartMenu::LevelNumber() {
    UIStartMenu* menu = instance.get();
    // The number taken in Start wins. Before Start has run, or without a menu, it is worked out
    // from the record as it is now.
    return menu && menu->level_ > 0 ? menu->level_ : RecordLevel();
}

void UIStartMenu::Start() {
    level_ = RecordLevel();
    if (!menu)
        if (UIGame* ui = UIGame::instance.get()) menu = ui->pageMenu;
    if (!PlayersMove::instance) return;
    waiting_ = true;
    GamePause::Hold(this, true);
    for (auto& go : hideWhileWaiting)
        if (go) go->SetActive(false);
    if (UIPage* page = menu.get()) page->In();
}

void UIStartMenu::Update() {
    // The press edge too: a tap shorter than a frame still starts the level.
    if (waiting_ && (Input::pointerHeld() || Input::pointerDown())) Begin();
}

void UIStartMenu::Begin() {
    // Begin can also be bound from data, so it may be called when nothing is waiting. The guard
    // keeps a second call from overwriting startedFrame_.
    if (!waiting_) return;
    waiting_ = false;
    startedFrame_ = world().time().frameCount;
    for (auto& go : hideWhileWaiting)
        if (go) go->SetActive(true);
    if (UIPage* page = menu.get()) page->Out();
    Release();
}

// Also run on disable and destroy, so the pause hold does not outlast this component. Unlike
// Begin, it leaves startedFrame_, the page and the hidden objects untouched.
void UIStartMenu::Release() {
    waiting_ = false;
    GamePause::Hold(this, false);
}

void UIStartMenu::Reflect(TypeBuilder<UIStartMenu>& t) {
    t.Field(CUFF_MEMBER(UIStartMenu, menu))
        .Field(CUFF_MEMBER(UIStartMenu, hideWhileWaiting))
        .Method(CUFF_MEMBER(UIStartMenu, Begin));
}

}  // namespace cuff
