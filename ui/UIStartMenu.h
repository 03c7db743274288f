// UIStartMenu: the level's start state, on the screen root's menu page. When a level with a crowd
// loads, the menu page comes in (the level number, "Hold to start", the shop) and the game's clock
// stands still (a pause hold, GamePause); the first hold of the pointer that reaches the game — a
// press on the open screen, not on the menu's buttons, which the UI keeps — takes the menu out,
// brings back what the menu hides (the HUD's buttons) and lets the clock run. The hold goes on
// into the run, so the crowd sets off at once. A scene without a crowd has nothing to start: the
// menu stays out and the clock runs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class UIPage;

class UIStartMenu : public engine::Component {
public:
    static engine::Ref<UIStartMenu> instance;

    engine::Ref<UIPage> menu;                                       // the screen root's when unset
    std::vector<engine::Ref<engine::GameObject>> hideWhileWaiting;  // HUD buttons under the menu

    bool Waiting() const { return waiting_; }
    // Leaves the start state now (what the first hold does); nothing when not waiting.
    void Begin();
    // The frame (World frameCount) the level left its start state; -1 while it waits or never did.
    int startedFrame() const { return startedFrame_; }
    // The level being played, from 1: one more than the levels the saved record had completed when
    // this level loaded (completing it does not change the number it is shown by).
    static int LevelNumber();

    static void Reflect(engine::TypeBuilder<UIStartMenu>& t);

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Release();
    static int RecordLevel();
    bool waiting_ = false;
    int startedFrame_ = -1;
    int level_ = 0;
};

}  // namespace cuff
