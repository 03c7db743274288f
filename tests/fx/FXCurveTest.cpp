// The four curve-driven effects: what each writes, looping against holding, a zero duration, the
// time scale, and removing the object at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "fx/FXAlphaCurve.h"
#include "fx/FXIntensityCurve.h"
#include "fx/FXRotationCurve.h"
#include "fx/FXScaleCurve.h"

namespace {

using namespace engine;
using namespace cuff;

constexpr float kFrame = 0.125f;  // exact in binary: frame counts land on the curve's ends exactly

struct Case {
    const char* name;
    // Builds the effect on `go` (inside a batch, as a scene load does) and returns what to read.
    std::function<std::function<float()>(GameObject* go)> build;
    float duration;
    bool loop;
    int frames;
    float expected;
};

template <class T>
T* AddCurve(GameObject* go, AnimationCurve curve, float duration, bool loop) {
    T* c = go->AddComponent<T>();
    c->curve = std::move(curve);
    c->duration = duration;
    c->loop = loop;
    return c;
}

// Scale x of an object made at scale 2 under FXScaleCurve, 0 -> 1 over the duration.
std::function<float()> Scale(GameObject* go, float duration, bool loop, bool multiply = true) {
    go->transform().localScale({2, 2, 2});
    AddCurve<FXScaleCurve>(go, AnimationCurve::Linear(0, 0, 1, 1), duration, loop)->mutiplier = multiply;
    return [go] { return go->transform().localScale().x; };
}

TEST(FXCurve, PlaybackTable) {
    const Case cases[] = {
        // Scale grows from nothing to the origin scale and holds it.
        {"scale at start", [](GameObject* go) { return Scale(go, 1, false); }, 1, false, 0, 0.0f},
        {"scale half way", [](GameObject* go) { return Scale(go, 1, false); }, 1, false, 4, 1.0f},
        {"scale holds its end", [](GameObject* go) { return Scale(go, 1, false); }, 1, false, 20, 2.0f},
        {"scale without multiplier", [](GameObject* go) { return Scale(go, 1, false, false); }, 1, false, 20, 1.0f},
        // The frame after the pass: a looping one is back at 0, a holding one at exactly the end.
        {"loop starts again", [](GameObject* go) { return Scale(go, 1, true); }, 1, true, 9, 0.0f},
        {"loop's second pass", [](GameObject* go) { return Scale(go, 1, true); }, 1, true, 11, 0.5f},
        {"hold at exactly the end", [](GameObject* go) { return Scale(go, 1, false); }, 1, false, 9, 2.0f},
        // A zero duration plays the curve's end (never 0 / 0), looping or not.
        {"zero duration", [](GameObject* go) { return Scale(go, 0, false); }, 0, false, 1, 2.0f},
        {"zero duration looping", [](GameObject* go) { return Scale(go, 0, true); }, 0, true, 3, 2.0f},
        // Rotation: y spins 0 -> 360 once per pass; x keeps its origin angle.
        {"spin y a quarter",
         [](GameObject* go) {
             go->transform().localEulerAngles({10, 0, 0});
             auto* r = AddCurve<FXRotationCurve>(go, AnimationCurve::Linear(0, 0, 1, 360), 2, true);
             r->y = true;
             return [go] { return go->transform().localEulerAngles().y; };
         },
         2, true, 4, 90.0f},
        {"spin keeps x",
         [](GameObject* go) {
             go->transform().localEulerAngles({10, 0, 0});
             AddCurve<FXRotationCurve>(go, AnimationCurve::Linear(0, 0, 1, 360), 2, true)->y = true;
             return [go] { return go->transform().localEulerAngles().x; };
         },
         2, true, 4, 10.0f},
        // Alpha: both the canvas group and the image get curve x the image's alpha (it wins).
        {"alpha on the image",
         [](GameObject* go) {
             go->AddComponent<CanvasGroup>()->alpha = 1;
             go->AddComponent<Image>()->color = Color(1, 0, 0, 0.5f);
             AddCurve<FXAlphaCurve>(go, AnimationCurve::Linear(0, 1, 1, 0), 1, false);
             return [go] { return go->GetComponent<Image>()->color.a; };
         },
         1, false, 2, 0.375f},
        {"alpha on the canvas group",
         [](GameObject* go) {
             go->AddComponent<CanvasGroup>()->alpha = 1;
             go->AddComponent<Image>()->color = Color(1, 0, 0, 0.5f);
             AddCurve<FXAlphaCurve>(go, AnimationCurve::Linear(0, 1, 1, 0), 1, false);
             return [go] { return go->GetComponent<CanvasGroup>()->alpha; };
         },
         1, false, 2, 0.375f},
        {"alpha keeps the colour",
         [](GameObject* go) {
             go->AddComponent<Image>()->color = Color(1, 0, 0, 0.5f);
             AddCurve<FXAlphaCurve>(go, AnimationCurve::Linear(0, 1, 1, 0), 1, false);
             return [go] { return go->GetComponent<Image>()->color.r; };
         },
         1, false, 2, 1.0f},
        {"light intensity",
         [](GameObject* go) {
             go->AddComponent<Light>()->intensity = 4;
             AddCurve<FXIntensityCurve>(go, AnimationCurve::Linear(0, 0, 1, 1), 1, false);
             return [go] { return go->GetComponent<Light>()->intensity; };
         },
         1, false, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.BeginBatch();
        GameObject* go = world.CreateGameObject("fx");
        std::function<float()> read = c.build(go);
        world.EndBatch();
        world.RunPendingStarts();
        for (int i = 0; i < c.frames; ++i) world.Frame(kFrame);
        EXPECT_NEAR(read(), c.expected, 1e-3f);
        EXPECT_FALSE(std::isnan(read()));
    }
}

TEST(FXCurve, StandsStillAtTimeScaleZeroAndFreezesWhileDisabled) {
    World world;
    world.BeginBatch();
    GameObject* go = world.CreateGameObject("fx");
    auto read = Scale(go, 1, false);
    world.EndBatch();
    world.RunPendingStarts();
    world.Frame(kFrame);
    world.Frame(kFrame);
    world.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(read(), 0.5f);  // two frames in: a quarter of the way to 2
    world.time().timeScale = 1;
    go->GetComponent<FXScaleCurve>()->enabled(false);
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    go->GetComponent<FXScaleCurve>()->enabled(true);
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(read(), 0.75f);  // carried on from where it stopped
}

TEST(FXCurve, AlphaRemovesItsObjectOnTheFrameAfterItsPassOnlyWhenAskedAndHolding) {
    struct Case {
        const char* name;
        bool destroy, loop;
        bool goneAfterOneSecond;
    };
    for (const Case c : {Case{"destroys", true, false, true}, Case{"loops instead", true, true, false},
                         Case{"not asked", false, false, false}}) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* go = world.CreateGameObject("fx");
        go->AddComponent<CanvasGroup>();
        auto* a = AddCurve<FXAlphaCurve>(go, AnimationCurve::Linear(0, 1, 1, 0), 1, c.loop);
        a->destroyWhenComplete = c.destroy;
        Ref<GameObject> ref = go;
        world.RunPendingStarts();
        for (int i = 0; i < 8; ++i) world.Frame(kFrame);  // one second: timer exactly at the duration
        EXPECT_TRUE(ref);
        world.Frame(kFrame);  // the test comes before the step: this frame finishes the pass
        EXPECT_EQ(!ref, c.goneAfterOneSecond);
    }
}

}  // namespace
