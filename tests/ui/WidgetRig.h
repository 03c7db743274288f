// WidgetRig: a world with a UI system, one screen-space canvas (1080 x 1920 at its reference size),
// a silent sound service whose voices report when they start, the haptic service from its template,
// and one log that widgets' events, the bus and the voices all write to, so tests can read the
// order of reactions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioRig.h"
#include "engine/io/Event.h"
#include "engine/io/Resources.h"
#include "engine/services/EventBus.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "ui/GameUITypes.h"

namespace uitest {

using Log = std::vector<std::string>;

// Sits on the voice template: each new voice logs "sound" and how many haptic pulses came before.
class VoiceProbe : public engine::Component {
public:
    static inline Log* log = nullptr;
    static void Reflect(engine::TypeBuilder<VoiceProbe>&) {}

protected:
    void Awake() override {
        if (log)
            log->push_back("sound after " + std::to_string(engine::Haptics::Instance().Requests().size()) +
                           " haptic");
    }
};

struct WidgetRig {
    WidgetRig() {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        engine::RegisterUITypes();
        cuff::RegisterGameUITypes();
        engine::RegisterType<VoiceProbe>("VoiceProbe");
        engine::Haptics::Instance().Reset();
        engine::EventBus::Instance().Reset();
        VoiceProbe::log = &log;
        audio.manager->audioUnitPrefab->AddComponent<VoiceProbe>();
        ui = &engine::UISystem::Of(world);
        engine::GameObject* go = world.CreateGameObject("Canvas");
        root = go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>();
    }
    ~WidgetRig() {
        VoiceProbe::log = nullptr;
        engine::EventBus::Instance().Reset();
        engine::Haptics::Instance().Reset();
    }

    // An element with an image (so the pointer can hit it) and the component T, in a batch like a
    // scene load; `position` is the element's centre in canvas units from the canvas centre.
    template <class T>
    T* Widget(const std::string& name, engine::Vector2 position = {0, 0}, engine::Vector2 size = {200, 200},
              engine::RectTransform* parent = nullptr) {
        world.BeginBatch();
        engine::GameObject* go = world.CreateGameObject(name, &(parent ? parent : root)->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->sizeDelta(size);
        rt->anchoredPosition(position);
        go->AddComponent<engine::Image>();
        T* t = go->AddComponent<T>();
        world.EndBatch();
        world.RunPendingStarts();
        return t;
    }

    // Appends `entry` to the log when the event is raised.
    void Record(engine::Event& e, std::string entry) {
        e.AddListener([this, entry] { log.push_back(entry); });
    }
    void RecordBus(const std::string& name) {
        engine::EventBus::Instance().Subscribe(name, [this, name](const engine::EventValue& v) {
            log.push_back("bus " + name + (v.IsNone() ? "" : "=" + v.ToString()));
        });
    }

    engine::Vector2 ScreenOf(engine::Vector2 canvasPoint) const {
        return root->gameObject()->GetComponent<engine::Canvas>()->CanvasToScreen(canvasPoint);
    }
    void Frame(float dt = 0.05f) { world.Frame(dt); }
    // Press in one frame, release in the next (0.1 s per tap: quick taps make double clicks).
    void Tap(engine::Vector2 canvasPoint) {
        ui->SetPointer(ScreenOf(canvasPoint), true);
        Frame();
        ui->SetPointer(ScreenOf(canvasPoint), false);
        Frame();
    }
    int HapticCount() const { return static_cast<int>(engine::Haptics::Instance().Requests().size()); }
    int LastHaptic() const { return engine::Haptics::Instance().Requests().back().kind; }

    Log log;  // before the world: listeners write to it during teardown
    audiotest::AudioRig audio;
    engine::World& world = audio.world;
    engine::UISystem* ui = nullptr;
    engine::RectTransform* root = nullptr;
};

}  // namespace uitest
