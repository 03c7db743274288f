// TweenRig: drives any tween member the same way, so the contract tests can be tables over members.
// Each member is set up inside a batch (as a scene load does) on its own object, moving x only
// between 0 (out) and 40 (in); read() gives that x (TweenActive: 1 when its object is active).
#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "tween/TweenActive.h"
#include "tween/TweenPosition.h"
#include "tween/TweenRotation.h"
#include "tween/TweenScale.h"
#include "tween/TweenTypes.h"

namespace rig {

struct Config {
    float timeIn = 1;
    float timeOut = 1;
    float delayIn = 0;
    bool ignoreTimeScale = true;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool triggerOutWhenInComplete = false;
    engine::Transform* parent = nullptr;
    bool neverWoken = false;  // the object is inactive from the start: its components never wake
};

struct Member {
    engine::GameObject* go = nullptr;
    std::function<void()> In, Out, ForceIn;
    std::function<void(bool)> WriteState, ForceSetState;
    std::function<bool()> State;
    std::function<float()> read;
    int ins = 0, outs = 0;  // completion events raised
    // Called at each completion event, after counting it.
    std::function<void()> atIn, atOut;
};

template <class M>
void Make(engine::World& world, const Config& cfg, Member& out) {
    cuff::RegisterTweenTypes();
    world.BeginBatch();
    engine::GameObject* go = world.CreateGameObject("Member", cfg.parent);
    M* m = go->AddComponent<M>();
    if constexpr (requires { m->valueIn.x; }) {
        m->valueIn = {40, 0, 0};
        m->valueOut = {0, 0, 0};
        m->x = true;
        m->y = m->z = false;
        m->easeIn = m->easeOut = engine::Ease::Linear;
        m->delayIn = cfg.delayIn;
        m->startState = false;
    }
    m->timeIn = cfg.timeIn;
    m->timeOut = cfg.timeOut;
    m->ignoreTimeScale = cfg.ignoreTimeScale;
    if constexpr (requires { m->activeWhenIn; }) m->activeWhenIn = cfg.activeWhenIn;
    if constexpr (requires { m->disactiveWhenOut; }) m->disactiveWhenOut = cfg.disactiveWhenOut;
    if constexpr (requires { m->triggerOutWhenInComplete; })
        m->triggerOutWhenInComplete = cfg.triggerOutWhenInComplete;
    if (cfg.neverWoken) go->SetActive(false);
    world.EndBatch();
    world.RunPendingStarts();

    out.go = go;
    out.In = [m] { m->In(); };
    out.Out = [m] { m->Out(); };
    out.ForceIn = [m] { m->ForceIn(); };
    out.WriteState = [m](bool v) { m->State(v); };
    out.ForceSetState = [m](bool v) { m->ForceSetState(v); };
    out.State = [m] { return m->State(); };
    if constexpr (std::is_same_v<M, cuff::TweenPosition>)
        out.read = [go] { return go->transform().localPosition().x; };
    else if constexpr (std::is_same_v<M, cuff::TweenRotation>)
        out.read = [go] {
            float x = go->transform().localEulerAngles().x;
            return x > 180 ? x - 360 : x;
        };
    else if constexpr (std::is_same_v<M, cuff::TweenScale>)
        out.read = [go] { return go->transform().localScale().x; };
    else
        out.read = [go] { return go->activeSelf() ? 1.0f : 0.0f; };
    Member* self = &out;
    m->onInComplete.AddListener([self] {
        ++self->ins;
        if (self->atIn) self->atIn();
    });
    m->onOutComplete.AddListener([self] {
        ++self->outs;
        if (self->atOut) self->atOut();
    });
    // TweenActive takes its object's flag as its state: start every member out.
    if constexpr (std::is_same_v<M, cuff::TweenActive>) m->ForceSetState(false);
}

struct Kind {
    const char* name;
    void (*make)(engine::World&, const Config&, Member&);
};

inline const Kind kPosition{"TweenPosition", &Make<cuff::TweenPosition>};
inline const Kind kRotation{"TweenRotation", &Make<cuff::TweenRotation>};
inline const Kind kScale{"TweenScale", &Make<cuff::TweenScale>};
inline const Kind kActive{"TweenActive", &Make<cuff::TweenActive>};

// Frames of 0.25 s real time.
inline void Advance(engine::World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i) world.Frame(0.25f);
}

}  // namespace rig
