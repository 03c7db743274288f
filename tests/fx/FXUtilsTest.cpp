// FXUtils: the playing switch, its timers on game time, and the removal of the effect's object.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "fx/FXUtils.h"

namespace {

using namespace engine;
using namespace cuff;

// Builds a small effect, one child object and one particle system switched by an FXUtils, and
// steps the world in eighths of a second to see when the switch and the timers act. A test gets
// its effect from Make, sets the timer fields, then runs frames through Play or its own loop. An
// eighth is exact in binary, so summed times carry no rounding error.
struct Effect {
    GameObject* root;
    GameObject* part;
    ParticleSystem* particles;
    FXUtils* utils;
};

Effect Make(World& world, bool playing) {
    Effect e{};
    world.BeginBatch();
    e.root = world.CreateGameObject("fx_test");
    e.part = world.CreateGameObject("Part", &e.root->transform());
    e.particles = e.root->AddComponent<ParticleSystem>();
    e.utils = e.root->AddComponent<FXUtils>();
    e.utils->gameObjects = {e.part};
    e.utils->particleSystems = {e.particles};
    world.EndBatch();
    // Switched off before the pending starts and before any frame, so no game time passes while it
    // plays.
    if (!playing) e.utils->IsPlaying(false);
    world.RunPendingStarts();
    return e;
}

void Play(World& world, float seconds) {
    // Rounds to the nearest whole frame: 1.875 s gives 15.5, cut to 15 frames.
    for (int i = 0; i < static_cast<int>(seconds * 8 + 0.5f); ++i) world.Frame(0.125f);
}

TEST(FXUtils, AutoEnableStartsTheEffectOnceAfterItsTime) {
    World world;
    Effect e = Make(world, false);
    EXPECT_FALSE(e.part->activeSelf());
    EXPECT_FALSE(e.particles->emission.enabled);
    e.utils->enableAutoEnable = true;
    e.utils->autoEnableTime = 2;
    // 15 frames stop one short of the 2 s; the next frame reaches it exactly.
    Play(world, 1.875f);
    EXPECT_FALSE(e.part->activeSelf());
    Play(world, 0.125f);
    EXPECT_TRUE(e.part->activeSelf());
    EXPECT_TRUE(e.particles->emission.enabled);
    EXPECT_FALSE(e.utils->enableAutoEnable);
    // Fires once: something else hiding the part afterwards is left alone.
    e.part->SetActive(false);
    Play(world, 3);
    EXPECT_FALSE(e.part->activeSelf());
}

TEST(FXUtils, AutoDestroyStopsThenRemovesAfterTheDelayAndNeverWithoutATime) {
    struct Case {
        const char* name;
        float time, delay;
        float stoppedAt, goneAt;  // seconds; 0: never
    };
    const Case cases[] = {
        {"stop at 1, gone 3 later", 1, 3, 1, 4},
        {"no delay", 0.5f, 0, 0.5f, 0.5f},
        {"time 0 never fires", 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Effect e = Make(world, true);
        e.utils->enableAutoDestroy = true;
        e.utils->autoDestroyTime = c.time;
        e.utils->autoDestroyDelay = c.delay;
        Ref<GameObject> root = e.root;
        float t = 0;
        float stopped = 0, gone = 0;
        while (t < 6 && root) {
            world.Frame(0.125f);
            t += 0.125f;
            // The root is tested first because e.utils is a plain pointer to a component that goes
            // with its object.
            if (!stopped && root && !e.utils->IsPlaying()) stopped = t;
            if (!root) {
                gone = t;
                // With no delay, stop and removal fall in the same frame, so the stop is never
                // seen by itself.
                if (!stopped) stopped = t;
            }
        }
        // Just over one frame of slack: an event one frame late passes, two frames late fails.
        EXPECT_NEAR(stopped, c.stoppedAt, 0.13f);
        EXPECT_NEAR(gone, c.goneAt, 0.13f);
        if (c.stoppedAt > 0 && root) {
            EXPECT_FALSE(e.part->activeSelf());
        }
    }
}

TEST(FXUtils, OnlyAChangeOfStateTouchesTheListsAndPlayOnceLeavesThemAlone) {
    World world;
    Effect e = Make(world, true);
    e.part->SetActive(false);  // something else hid it
    e.utils->IsPlaying(true);  // no change: left hidden
    EXPECT_FALSE(e.part->activeSelf());
    e.utils->PlayOnce();
    EXPECT_TRUE(e.utils->IsPlaying());
    EXPECT_FALSE(e.part->activeSelf());
    EXPECT_TRUE(e.particles->isPlaying());
    // Time scale 0 holds both timers.
    e.utils->enableAutoDestroy = true;
    e.utils->autoDestroyTime = 0.5f;
    world.time().timeScale = 0;
    Play(world, 2);
    EXPECT_FLOAT_EQ(e.utils->autoDestroyTimer(), 0);
    EXPECT_TRUE(e.utils->IsPlaying());
}

}  // namespace
