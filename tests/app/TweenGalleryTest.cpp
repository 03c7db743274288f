// The tween gallery as it ships: it loads without a warning, and within a few seconds every stand
// has driven its property all the way between its out and in values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "crowd/Player.h"
#include "tween/TweenMaterial.h"
#include "ui/UIHealthBar.h"
#include "ui/UILifeCounter.h"

using namespace engine;
using namespace cuff;

namespace {

// Loads the shipped tween scene into a silent world, runs it for 480 frames and records the lowest
// and highest value each watched property takes. At resolves a path by finding its first part as
// an object in the world and the rest below that object's transform; On then picks a component
// from the result. Each case wraps such a lookup in a reader that returns a float, so switches,
// colours, angles and counts all go through one comparison. The log is captured from before the
// load and checked last, so it covers both loading and playing.
GameObject* At(World& world, const std::string& path) {
    size_t slash = path.find('/');
    GameObject* root = world.Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Gives null when the path or the component is absent. The readers below use the result directly,
// so their paths must match the object names in the scene exactly.
template <class T>
T* On(World& world, const std::string& path) {
    GameObject* go = At(world, path);
    return go ? go->GetComponent<T>() : nullptr;
}

// Turns a material swap into a number: 1 while the renderer shares the very material the tween
// holds as its in value, 0 for any other. Reaching both 0 and 1 therefore proves a swap.
float Swapped(World& w, const std::string& path) {
    auto* m = On<TweenMaterial>(w, path);
    return m->valueIn.get() == On<MeshRenderer>(w, path)->sharedMaterial() ? 1.0f : 0.0f;
}

}  // namespace

TEST(TweenGallery, LoadsCleanlyAndEveryStandSwingsBetweenItsValues) {
    // Has to exist before the scene loads, or warnings from loading would escape the check at the
    // end.
    ScopedLogCapture log;
    RegisterAllTypes();
    World world;
    InstallGameSystems(world, AudioDeviceMode::Silent);
    BuildList list = BuildList::Load(CUFF_ASSET_DIR);
    InstallSceneLoader(world, list);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(list.IndexOf("demo_tweens"), error)) << error;

    struct Case {
        const char* what;
        std::function<float(World&)> read;
        float low, high;  // the values the property must reach, both
    };
    // Readers look their object up again on every frame. The "Sign" path must therefore resolve
    // even while that object is switched off, as its low value of 0 can only be read then. "sound
    // playing" has 1 for both bounds, so it asks only that the speaker is heard playing in at
    // least one frame.
    const std::vector<Case> cases = {
        {"lamp intensity", [](World& w) { return On<Light>(w, "Stand Intensity/Lamp")->intensity; }, 0, 5},
        {"sound pitch", [](World& w) { return On<AudioSource>(w, "Stand Audio/Speaker")->pitch(); }, 1, 1.5f},
        {"sound volume", [](World& w) { return On<AudioSource>(w, "Stand Audio/Speaker")->volume(); }, 0.15f, 1},
        {"sound playing",
         [](World& w) { return On<AudioSource>(w, "Stand Audio/Speaker")->isPlaying() ? 1.0f : 0.0f; }, 1, 1},
        {"post weight", [](World& w) { return On<PostProcessVolume>(w, "Stand Grading/Grade")->weight; }, 0, 1},
        {"material", [](World& w) { return Swapped(w, "Stand Material/Cube"); }, 0, 1},
        {"property block red",
         [](World& w) {
             // The tint is read from the renderer's property block, copied into a local one, and
             // not from its material.
             PropertyBlock b;
             On<MeshRenderer>(w, "Stand Block/Tinted")->GetPropertyBlock(b);
             return b.GetColor("_Color").r;
         },
         0.2f, 1},
        {"outline width", [](World& w) { return On<Outline>(w, "Stand Outline/Figure")->outlineWidth; }, 0, 9},
        {"outline shown",
         [](World& w) { return On<Outline>(w, "Stand Outline/Figure")->enabled() ? 1.0f : 0.0f; }, 0, 1},
        {"emission",
         [](World& w) { return On<ParticleSystem>(w, "Stand Particles/Fountain")->emission.rateOverTimeMultiplier; },
         0, 1},
        {"curve spin", [](World& w) { return At(w, "Stand Curves/Spin")->transform().localEulerAngles().y; }, 10, 350},
        {"curve scale", [](World& w) { return At(w, "Stand Curves/Spin")->transform().localScale().x; }, 0.8f, 1.25f},
        {"curve glow", [](World& w) { return On<Light>(w, "Stand Curves/Glow")->intensity; }, 0.5f, 2.5f},
        {"barrier arm", [](World& w) { return At(w, "Stand Rotation/Arm")->transform().localEulerAngles().z; }, 0, 75},
        {"switched object", [](World& w) { return At(w, "Stand Active/Sign")->activeSelf() ? 1.0f : 0.0f; }, 0, 1},
        {"trigger lamp", [](World& w) { return Swapped(w, "Stand Trigger/Gate/Lamp"); }, 0, 1},
        {"crowd marker",
         [](World& w) { return On<Player>(w, "Stand Player/Figure")->enabled() ? 1.0f : 0.0f; }, 0, 1},
        {"figure runs",
         [](World& w) { return On<Animator>(w, "Stand Player/Figure")->GetBool("isMove") ? 1.0f : 0.0f; }, 0, 1},
        {"health bar", [](World& w) { return On<UIHealthBar>(w, "HUD/Widgets/Health/Bar")->Value(); }, 0.1f, 1},
        {"health marker pulse",
         [](World& w) { return At(w, "HUD/Widgets/Health/Bar/Marker")->transform().localScale().x; }, 1, 1.7f},
        {"lives", [](World& w) { return float(On<UILifeCounter>(w, "HUD/Widgets/Lives/Counter")->Count()); }, 1, 3},
        {"lives pulse",
         [](World& w) { return At(w, "HUD/Widgets/Lives/Counter/Heart")->transform().localScale().x; }, 1, 1.6f},
        {"panel size", [](World& w) { return On<RectTransform>(w, "HUD/Widgets/Size/Panel")->sizeDelta().x; }, 120, 380},
        {"fade curve", [](World& w) { return On<Image>(w, "HUD/Widgets/Fade/Badge")->color.a; }, 0, 1},
    };
    // The starting values lie far outside every range, so the first sample replaces both.
    std::vector<float> low(cases.size(), 1e9f), high(cases.size(), -1e9f);
    // Eight simulated seconds at 60 frames each. Values are sampled after a frame has run, so the
    // state as loaded is not counted.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        world.Frame(1.0f / 60);
        for (size_t i = 0; i < cases.size(); ++i) {
            float v = cases[i].read(world);
            low[i] = std::min(low[i], v);
            high[i] = std::max(high[i], v);
        }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // One percent of the range, but never less than 0.01. The spin from 10 to 350 gets 3.4, so
        // it must come down to 13.4 and up to 346.6; an on/off case gets 0.01 and must really show
        // both states.
        const float tolerance = 0.01f * std::max(1.0f, cases[i].high - cases[i].low);
        // Both checks are one-sided: a property has to reach each end, and going beyond it does
        // not fail.
        EXPECT_LE(low[i], cases[i].low + tolerance) << cases[i].what;
        EXPECT_GE(high[i], cases[i].high - tolerance) << cases[i].what;
    }
    for (const auto& [level, line] : log.sink().lines) EXPECT_LT(level, LogLevel::Warning) << line;
}
