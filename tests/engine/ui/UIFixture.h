// UIFixture: a world with a UISystem and one screen-space canvas at a chosen screen size, helpers to
// add elements, to tap the pointer, and a pointer handler that logs what it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace test {

using EventLog = std::vector<std::string>;

// Logs "name:event" (clicks as "name:click<count>", moves as "name:move<Dir>").
class PointerRecorder : public engine::Component, public engine::PointerHandler {
public:
    EventLog* log = nullptr;
    bool passesPress = false;  // a feedback overlay: presses reach the game too
    std::vector<engine::Key> keys;  // keys that click it
    bool PassesPressThrough() const override { return passesPress; }
    bool AnswersKey(engine::Key k) const override {
        for (engine::Key mine : keys)
            if (mine == k) return true;
        return false;
    }
    void OnPointerEnter(const engine::PointerEventData&) override { Rec("enter"); }
    void OnPointerExit(const engine::PointerEventData&) override { Rec("exit"); }
    void OnPointerDown(const engine::PointerEventData&) override { Rec("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Rec("up"); }
    void OnPointerClick(const engine::PointerEventData& e) override {
        Rec("click" + std::to_string(e.clickCount));
    }
    void OnMove(const engine::PointerEventData& e) override {
        static const char* names[] = {"Left", "Up", "Right", "Down", "None"};
        Rec(std::string("move") + names[int(e.moveDir)]);
    }

private:
    void Rec(const std::string& what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
};

struct ElementDesc {
    engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    engine::Vector2 position{0, 0}, size{100, 100};
};

class UIFixture {
public:
    explicit UIFixture(int screenWidth = 1080, int screenHeight = 1920) {
        engine::Screen::SetSize(screenWidth, screenHeight);
        engine::Screen::ClearSafeArea();
        engine::RegisterUITypes();
        ui = &engine::UISystem::Of(world);
        engine::GameObject* go = world.CreateGameObject("Canvas");
        root = go->AddComponent<engine::RectTransform>();
        canvas = go->AddComponent<engine::Canvas>();
    }

    engine::RectTransform* Element(const std::string& name, const ElementDesc& d = {},
                                   engine::RectTransform* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name, &(parent ? parent : root)->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin(d.anchorMin);
        rt->anchorMax(d.anchorMax);
        rt->pivot(d.pivot);
        rt->sizeDelta(d.size);
        rt->anchoredPosition(d.position);
        return rt;
    }
    // An element with an image and a recorder: something the pointer can hit and that reports it.
    engine::RectTransform* Target(const std::string& name, const ElementDesc& d = {},
                                  engine::RectTransform* parent = nullptr) {
        engine::RectTransform* rt = Element(name, d, parent);
        rt->gameObject()->AddComponent<engine::Image>();
        rt->gameObject()->AddComponent<PointerRecorder>()->log = &log;
        return rt;
    }

    // Screen pixel of a canvas point (canvas units, origin at the centre).
    engine::Vector2 ScreenOf(engine::Vector2 canvasPoint) const {
        return canvas->CanvasToScreen(canvasPoint);
    }
    void Frame(float dt = 0.05f) { world.Frame(dt); }
    // Press in one frame, release in the next.
    void Tap(engine::Vector2 screen) {
        ui->SetPointer(screen, true);
        Frame();
        ui->SetPointer(screen, false);
        Frame();
    }

    EventLog log;  // before the world: handlers write to it during teardown
    engine::World world;
    engine::UISystem* ui = nullptr;
    engine::RectTransform* root = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace test
