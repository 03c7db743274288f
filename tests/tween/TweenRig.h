// TweenRig: drives any tween member the same way, so the contract tests can be tables over members.
// Each member is set up inside a batch (as a scene load does) on its own object with the target it
// drives added first, moving one number between 0 (out) and 40 (in) on a linear ease; read() gives
// that number (TweenActive: 1 when its object is active; TweenAudioVolume moves the volume 0..1,
// read as 40 times it).
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/TweenActive.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenAudioPitch.h"
#include "tween/TweenAudioVolume.h"
#include "tween/TweenColor.h"
#include "tween/TweenIntensity.h"
#include "tween/TweenMPB.h"
#include "tween/TweenOutlineWidth.h"
#include "tween/TweenPPVWeight.h"
#include "tween/TweenParticleEmission.h"
#include "tween/TweenPosition.h"
#include "tween/TweenRotation.h"
#include "tween/TweenScale.h"
#include "tween/TweenSize.h"
#include "tween/TweenTypes.h"

namespace rig {

// Make copies the optional settings only to members that have such a field, so setting one has no
// effect on a member without it. The times are written to each member.
struct Config {
    float timeIn = 1;
    float timeOut = 1;
    float delayIn = 0;
    bool ignoreTimeScale = true;
    bool activeWhenIn = false;
    bool disactiveWhenOut = false;
    bool triggerOutWhenInComplete = false;
    engine::Transform* parent = nullptr;
    bool neverWoken = false;     // the object is inactive from the start: its components never wake
    bool withoutTarget = false;  // the component the member drives is left out (read() gives NaN)
};

// A type-erased handle that lets a test call any member without knowing its class. Make registers
// listeners that hold this object's address, so it must not be moved or destroyed while the member
// can still raise events.
struct Member {
    engine::GameObject* go = nullptr;
    std::function<void()> In, Out, ForceIn;
    // Left empty where the member has no Switch; calling it then throws std::bad_function_call, so
    // test it first.
    std::function<void()> Switch;  // on the members that offer it
    std::function<void(bool)> WriteState, ForceSetState;
    std::function<bool()> State;
    std::function<float()> read;
    int ins = 0, outs = 0;  // completion events raised
    // Called at each completion event, after counting it.
    std::function<void()> atIn, atOut;
};

// The target a member drives, added before the member (some find it only at creation), and how to
// read the number the rig moves.
template <class M>
std::function<float()> AddTarget(engine::GameObject* go) {
    using namespace cuff;
    // The readers look at x alone because SetValues moves only that axis. They capture raw
    // pointers and are valid only while the object lives.
    if constexpr (std::is_same_v<M, TweenPosition>) {
        return [go] { return go->transform().localPosition().x; };
    } else if constexpr (std::is_same_v<M, TweenRotation>) {
        return [go] {
            float x = go->transform().localEulerAngles().x;
            // Angles just below zero can read back near 360, so 350 becomes -10. The rig's range
            // of 0 to 40 stays clear of the fold at 90.
            return x > 180 ? x - 360 : x;
        };
    } else if constexpr (std::is_same_v<M, TweenScale>) {
        return [go] { return go->transform().localScale().x; };
    } else if constexpr (std::is_same_v<M, TweenSize>) {
        auto* rt = go->AddComponent<engine::RectTransform>();
        return [rt] { return rt->sizeDelta().x; };
    } else if constexpr (std::is_same_v<M, TweenAlpha>) {
        auto* g = go->AddComponent<engine::CanvasGroup>();
        return [g] { return g->alpha; };
    } else if constexpr (std::is_same_v<M, TweenColor>) {
        auto* l = go->AddComponent<engine::Text>();
        return [l] { return l->color.r; };
    } else if constexpr (std::is_same_v<M, TweenIntensity>) {
        auto* l = go->AddComponent<engine::Light>();
        return [l] { return l->intensity; };
    } else if constexpr (std::is_same_v<M, TweenAudioPitch>) {
        auto* s = go->AddComponent<engine::AudioSource>();
        return [s] { return s->pitch(); };
    } else if constexpr (std::is_same_v<M, TweenAudioVolume>) {
        auto* s = go->AddComponent<engine::AudioSource>();
        // The volume runs from 0 to 1, so the factor brings it to the common scale: 0.5 reads as
        // 20.
        return [s] { return 40 * s->volume(); };
    } else if constexpr (std::is_same_v<M, TweenPPVWeight>) {
        auto* v = go->AddComponent<engine::PostProcessVolume>();
        return [v] { return v->weight; };
    } else if constexpr (std::is_same_v<M, TweenParticleEmission>) {
        auto* p = go->AddComponent<engine::ParticleSystem>();
        return [p] { return p->emission.rateOverTimeMultiplier; };
    } else if constexpr (std::is_same_v<M, TweenOutlineWidth>) {
        auto* o = go->AddComponent<engine::Outline>();
        return [o] { return o->outlineWidth; };
    } else if constexpr (std::is_same_v<M, TweenMPB>) {
        auto* r = go->AddComponent<engine::MeshRenderer>();
        return [r] {
            engine::PropertyBlock b;
            r->GetPropertyBlock(b);
            // The fallback of -1 lies outside the rig's range, so a property that was never
            // written cannot be mistaken for the out value 0.
            return b.GetFloat("_Glow", -1);
        };
    } else {
        // Any type not listed above lands here, so a new value member needs its own branch or
        // read() will report the active flag.
        return [go] { return go->activeSelf() ? 1.0f : 0.0f; };
    }
}

// The branches go by the type of valueIn and by which fields the member has, not by a list of
// members, so one with a familiar shape needs no new code here.
template <class M>
void SetValues(M& m) {
    using V = std::remove_cvref_t<decltype(m.valueIn)>;
    if constexpr (std::is_same_v<V, float>) {
        // The volume's target is 1 instead of 40, which AddTarget's reader scales back to 40.
        m.valueIn = std::is_same_v<M, cuff::TweenAudioVolume> ? 1 : 40;
        m.valueOut = 0;
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        // Red alone moves, and alpha is the same at both ends.
        m.valueIn = {40, 0, 0, 1};
        m.valueOut = {0, 0, 0, 1};
    } else {
        m.valueIn = V{};
        m.valueOut = V{};
        m.valueIn.x = 40;
    }
    // A member with an x switch is taken to have y as well. The other axes are turned off, so only
    // the axis that read() reports is driven.
    if constexpr (requires { m.x; }) {
        m.x = true;
        m.y = false;
    }
    if constexpr (requires { m.z; }) m.z = false;
    // This must be the same property name that the TweenMPB reader in AddTarget asks for.
    if constexpr (requires { m.valueName; }) m.valueName = "_Glow";
    // Some members hold the start state as an enum and others as a bool. Both are set to out
    // explicitly, since some start in by default and the tests expect to begin at 0.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(m.startState)>, cuff::StartStateType>)
        m.startState = cuff::StartStateType::Out;
    else
        m.startState = false;
    // A linear ease keeps expected values simple: a quarter of the way through timeIn the number
    // is 10.
    m.easeIn = m.easeOut = engine::Ease::Linear;
}

// Order matters here: the target is added before the member, the fields are filled while the batch
// is open, and the listeners are attached after the pending starts have run.
template <class M>
void Make(engine::World& world, const Config& cfg, Member& out) {
    cuff::RegisterTweenTypes();
    world.BeginBatch();
    engine::GameObject* go = world.CreateGameObject("Member", cfg.parent);
    // Without a target read() can still be called, but NaN equals nothing, so a comparison with an
    // expected number fails instead of passing by chance.
    out.read = cfg.withoutTarget ? [] { return std::nanf(""); } : AddTarget<M>(go);
    M* m = go->AddComponent<M>();
    // TweenActive has no values to move, so it skips this block and the delay with it.
    if constexpr (requires { m->valueIn; }) {
        SetValues(*m);
        m->delayIn = cfg.delayIn;
    }
    m->timeIn = cfg.timeIn;
    m->timeOut = cfg.timeOut;
    if constexpr (requires { m->ignoreTimeScale; }) m->ignoreTimeScale = cfg.ignoreTimeScale;
    if constexpr (requires { m->activeWhenIn; }) m->activeWhenIn = cfg.activeWhenIn;
    if constexpr (requires { m->disactiveWhenOut; }) m->disactiveWhenOut = cfg.disactiveWhenOut;
    if constexpr (requires { m->triggerOutWhenInComplete; })
        m->triggerOutWhenInComplete = cfg.triggerOutWhenInComplete;
    // This has to happen before the batch ends, because ending it wakes the components of active
    // objects.
    if (cfg.neverWoken) go->SetActive(false);
    world.EndBatch();
    world.RunPendingStarts();

    out.go = go;
    // The calls capture the raw member pointer, so they must not be used after the object is
    // destroyed.
    out.In = [m] { m->In(); };
    out.Out = [m] { m->Out(); };
    out.ForceIn = [m] { m->ForceIn(); };
    out.WriteState = [m](bool v) { m->State(v); };
    out.ForceSetState = [m](bool v) { m->ForceSetState(v); };
    out.State = [m] { return m->State(); };
    if constexpr (requires { m->Switch(); }) out.Switch = [m] { m->Switch(); };
    // The listeners reach the caller's Member through this pointer, so hooks assigned to atIn and
    // atOut after Make returns are still picked up.
    Member* self = &out;
    m->onInComplete.AddListener([self] {
        // The counter goes up before the hook runs, so a hook that reads ins already sees the
        // current completion.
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

// Pairs a member's name, for failure messages, with the Make instantiation that builds it, so a
// plain table can cover different classes.
struct Kind {
    const char* name;
    void (*make)(engine::World&, const Config&, Member&);
    // Kinds are compared by their make function; the name plays no part.
    bool operator==(const Kind& o) const { return make == o.make; }
};

inline const Kind kPosition{"TweenPosition", &Make<cuff::TweenPosition>};
inline const Kind kRotation{"TweenRotation", &Make<cuff::TweenRotation>};
inline const Kind kScale{"TweenScale", &Make<cuff::TweenScale>};
inline const Kind kActive{"TweenActive", &Make<cuff::TweenActive>};
inline const Kind kSize{"TweenSize", &Make<cuff::TweenSize>};
inline const Kind kAlpha{"TweenAlpha", &Make<cuff::TweenAlpha>};
inline const Kind kColor{"TweenColor", &Make<cuff::TweenColor>};
inline const Kind kIntensity{"TweenIntensity", &Make<cuff::TweenIntensity>};
inline const Kind kPitch{"TweenAudioPitch", &Make<cuff::TweenAudioPitch>};
inline const Kind kVolume{"TweenAudioVolume", &Make<cuff::TweenAudioVolume>};
inline const Kind kPPVWeight{"TweenPPVWeight", &Make<cuff::TweenPPVWeight>};
inline const Kind kEmission{"TweenParticleEmission", &Make<cuff::TweenParticleEmission>};
inline const Kind kOutline{"TweenOutlineWidth", &Make<cuff::TweenOutlineWidth>};
inline const Kind kMPB{"TweenMPB", &Make<cuff::TweenMPB>};

// Every member that moves a value (all but TweenActive).
inline const std::vector<Kind> kValueKinds{kPosition, kRotation,  kScale, kSize,   kAlpha,
                                           kColor,    kIntensity, kPitch, kVolume, kPPVWeight,
                                           kEmission, kOutline,   kMPB};
// The result is a copy, so a caller may filter or extend it without changing the shared table.
inline std::vector<Kind> AllKinds() {
    std::vector<Kind> all = kValueKinds;
    all.push_back(kActive);
    return all;
}

// Frames of 0.25 s real time.
inline void Advance(engine::World& world, float seconds) {
    // Adding 0.5 rounds to the nearest whole number of frames, so 2.25 s gives 9. Pass multiples
    // of 0.25: 0.1 s gives no frame at all, and 0.125 s gives a full 0.25 s frame.
    for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i) world.Frame(0.25f);
}

}  // namespace rig
