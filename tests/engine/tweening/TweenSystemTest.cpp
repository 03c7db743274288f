// TweenSystem in the frame loop: which clock each transition follows, and transitions linked to a
// scene object or component that is destroyed while they run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tweening/TransformTweens.h"
#include "engine/tweening/TweenSystem.h"

using namespace engine;

namespace {

struct Recorder {
    std::vector<float> writes;
    int completions = 0;
    Tween Start(TweenService& s, float duration) {
        return s
            .To<float>([] { return 0.0f; }, [this](const float& v) { writes.push_back(v); }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
};

}  // namespace

TEST(TweenSystem, OneSystemPerWorldAdvancedByTheFrameOnTheRightClock) {
    World world;
    TweenSystem& system = TweenSystem::Get();
    EXPECT_EQ(&TweenSystem::Of(world), &system);
    EXPECT_EQ(world.GetSystem<TweenSystem>(), &system);

    Recorder game, real;
    game.Start(system.service(), 1.0f);
    real.Start(system.service(), 1.0f).SetClock(TweenClock::Real);
    world.time().timeScale = 0.5f;
    world.Frame(0.25f);
    world.time().timeScale = 0.0f;
    world.Frame(0.25f);
    EXPECT_EQ(game.writes, (std::vector<float>{0.125f, 0.125f}));
    EXPECT_EQ(real.writes, (std::vector<float>{0.25f, 0.5f}));
}

TEST(TweenSystem, LinkedTransitionStopsWithoutWritingOnceItsOwnerIsDestroyed) {
    struct Case {
        const char* what;
        bool destroyComponentOnly;
    };
    for (const Case c : {Case{"scene object", false}, Case{"component", true}}) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject* go = world.CreateGameObject("Owner");
        Component* owner = go->AddComponent<Component>();
        Recorder r;
        Tween t = c.destroyComponentOnly
                      ? r.Start(TweenSystem::Get().service(), 1.0f).SetLink(Ref<Component>(owner))
                      : r.Start(TweenSystem::Get().service(), 1.0f).SetLink(Ref<GameObject>(go));
        world.Frame(0.25f);
        if (c.destroyComponentOnly)
            world.Destroy(owner);
        else
            world.Destroy(go);
        world.Frame(0.25f);  // destruction is deferred to the end of this frame: it still writes
        world.Frame(0.25f);
        world.Frame(1.0f);
        EXPECT_EQ(r.writes, (std::vector<float>{0.25f, 0.5f}));
        EXPECT_EQ(r.completions, 0);
        EXPECT_FALSE(t.IsActive());
    }

    // A handle that is already none never lets the transition move.
    World world;
    Recorder r;
    r.Start(TweenSystem::Get().service(), 1.0f).SetLink(Ref<GameObject>());
    world.Frame(0.25f);
    EXPECT_TRUE(r.writes.empty());
}

// The shortcut writes straight into the transform: after the object's memory is released, a
// transition without its link would write into freed memory (the sanitizer build reports it).
TEST(TweenSystem, ShortcutOnAnObjectDestroyedMidwayStopsWithoutTouchingIt) {
    World world;
    GameObject* go = world.CreateGameObject("Mover");
    Tween t = LocalMoveTo(go->transform(), Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().z, 2.5f);
    world.Destroy(go);
    for (int i = 0; i < 8; ++i) world.Frame(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenSystem::Get().service().Count(), 0);
}
