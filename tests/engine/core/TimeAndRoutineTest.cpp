// Fixed-step accumulation, time scale, routines and delayed calls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using test::Probe;

// Drives a World by hand, passing each frame's length to Frame, so game time moves by exact
// amounts and step counts and wake-up frames can be worked out beforehand. Probe counts the
// callbacks it receives, and Waiter's routines log an event whenever they get past a wait. Each
// test builds its own World, which keeps leftover time and pending routines from reaching the next
// one. Only the phase timing at the end depends on a real clock, so it is checked for consistency
// and not for fixed durations.
TEST(FrameLoop, FixedStepsPerFrame) {
    struct Case {
        float frameTime;
        int frames;
        float timeScale;
        int expectedSteps;
    } cases[] = {
        {0.02f, 10, 1, 10},         // one step a frame
        {1.0f / 60, 60, 1, 50},     // 1 s of 60 fps frames: 50 steps
        {0.05f, 4, 1, 10},          // 2 or 3 steps a frame, 0.2 s in all
        {0.5f, 3, 1, 50},           // each frame capped at 1/3 s: 1 s in all
        {0.02f, 10, 0, 0},          // time scale 0 stops physics steps
        {0.02f, 10, 0.5f, 5},       // half speed
    };
    for (const Case& c : cases) {
        // A new World for each case, since time left in the accumulator would otherwise add steps
        // to the next one.
        World world;
        Probe* p = world.CreateGameObject("G")->AddComponent<Probe>();
        world.time().timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) world.Frame(c.frameTime);
        EXPECT_EQ(p->fixedUpdates, c.expectedSteps) << "frame " << c.frameTime << " x" << c.frames << " scale "
                                                    << c.timeScale;
        // Update runs once a frame whatever the time scale, even at 0 where no fixed step runs.
        EXPECT_EQ(p->updates, c.frames);
    }
}

TEST(FrameLoop, AFrameRunsABoundedNumberOfFixedSteps) {
    // Steps that would never drain the accumulator, or need thousands of steps a frame.
    struct Case {
        // Steps that are tiny, zero, NaN or negative are replaced by kMinFixedStep. A usable step
        // is left as set even when the bound is hit: at scale 1000 a 0.1 s frame is 100 s of game
        // time, or 5000 steps of 0.02 s.
        float step;
        float timeScale;
        int expectedSteps;  // over two frames of 0.1 s
        float stepAfter;
    } cases[] = {
        {1e-30f, 1, 2 * TimeState::kMaxFixedStepsPerFrame, TimeState::kMinFixedStep},
        {0, 1, 2 * TimeState::kMaxFixedStepsPerFrame, TimeState::kMinFixedStep},
        {std::nanf(""), 1, 2 * TimeState::kMaxFixedStepsPerFrame, TimeState::kMinFixedStep},
        {-1, 1, 2 * TimeState::kMaxFixedStepsPerFrame, TimeState::kMinFixedStep},
        {0.02f, 1000, 2 * TimeState::kMaxFixedStepsPerFrame, 0.02f},
        {0.001f, 1, 200, 0.001f},  // 100 steps a frame: just within the bound
    };
    for (const Case& c : cases) {
        World world;
        Probe* p = world.CreateGameObject("G")->AddComponent<Probe>();
        world.time().fixedDeltaTime = c.step;
        world.time().timeScale = c.timeScale;
        ScopedLogCapture log;
        world.Frame(0.1f);
        world.Frame(0.1f);
        EXPECT_EQ(p->fixedUpdates, c.expectedSteps) << "step " << c.step << " scale " << c.timeScale;
        EXPECT_EQ(world.time().fixedDeltaTime, c.stepAfter);
        // Less than one step may remain after the bound is hit; a kept backlog would make the
        // following frames run at the bound as well.
        EXPECT_LT(world.time().accumulator, world.time().fixedDeltaTime) << "the time beyond is dropped";
        // Both frames reach the bound in most cases, yet the message may appear only once. Cases
        // within the bound need not log at all, hence "at most".
        EXPECT_LE(log.sink().Count("fixed steps"), 1u) << "said once";
    }
}

TEST(FrameLoop, DeltaTimeReadsTheFixedStepInsideFixedUpdate) {
    World world;
    struct Reader : Component {
        // -1 is no possible reading here, so a callback that never ran fails the checks below.
        float inFixed = -1, inUpdate = -1;
        void FixedUpdate() override { inFixed = Time::deltaTime(); }
        void Update() override { inUpdate = Time::deltaTime(); }
    };
    auto* r = world.CreateGameObject("G")->AddComponent<Reader>();
    // A 0.05 s frame holds two 0.02 s steps, so the two callbacks must read different values from
    // the same call.
    world.Frame(0.05f);
    EXPECT_FLOAT_EQ(r->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(r->inUpdate, 0.05f);
}

namespace {
struct Waiter : Component {
    std::vector<std::string> events;
    Routine Scaled(float s) {
        co_await WaitForSeconds(s);
        events.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        events.push_back("real");
    }
    Routine Frames() {
        events.push_back("f0");
        co_await NextFrame();
        events.push_back("f1");
        co_await NextFrame();
        events.push_back("f2");
    }
};
}  // namespace

TEST(Routines, ScaledWaitsStopAtTimeScaleZeroRealWaitsDoNot) {
    World world;
    auto* w = world.CreateGameObject("G")->AddComponent<Waiter>();
    // Both routines run up to their wait inside StartCoroutine, so they are already suspended when
    // the time scale drops to 0.
    w->StartCoroutine(w->Scaled(0.1f));
    w->StartCoroutine(w->Real(0.1f));
    world.time().timeScale = 0;
    // Ten frames pass 0.2 s of unscaled time and no scaled time, so only the real wait of 0.1 s
    // can end.
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_EQ(w->events, (std::vector<std::string>{"real"}));
    world.time().timeScale = 1;
    // The scaled wait begins counting only now: five frames of 0.02 s make up its 0.1 s.
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);
    EXPECT_EQ(w->events, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Routines, RunToTheFirstWaitInsideStartAndResumeOncePerFrame) {
    World world;
    auto* w = world.CreateGameObject("G")->AddComponent<Waiter>();
    w->StartCoroutine(w->Frames());
    EXPECT_EQ(w->events, (std::vector<std::string>{"f0"}));
    world.Frame(0.02f);
    EXPECT_EQ(w->events.back(), "f1");
    world.Frame(0.02f);
    EXPECT_EQ(w->events.back(), "f2");
    // A routine that has run to its end leaves the world's count in that same frame.
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, ZeroWaitResumesNextFrameNotInsideTheCall) {
    World world;
    auto* w = world.CreateGameObject("G")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled(0));
    EXPECT_TRUE(w->events.empty());
    world.Frame(0.02f);
    EXPECT_EQ(w->events, (std::vector<std::string>{"scaled"}));
}

TEST(Routines, StopOnDeactivationAndRefuseToStartOnInactiveObjects) {
    World world;
    GameObject* go = world.CreateGameObject("G");
    auto* w = go->AddComponent<Waiter>();
    RoutineHandle a = w->StartCoroutine(w->Scaled(0.05f));
    w->StartCoroutine(w->Real(0.05f));
    EXPECT_TRUE(a);
    // Deactivation discards the routines and does not pause them: after reactivation, 0.2 s of
    // frames passes both 0.05 s waits and still logs nothing.
    go->SetActive(false);
    EXPECT_EQ(world.RoutineCount(), 0u);
    // On an inactive object the start is refused and the handle tests false; even a zero wait must
    // not fire later.
    RoutineHandle b = w->StartCoroutine(w->Scaled(0.0f));
    EXPECT_FALSE(b);
    go->SetActive(true);
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_TRUE(w->events.empty());

    RoutineHandle c = w->StartCoroutine(w->Scaled(0.05f));
    w->StopCoroutine(c);
    w->StopCoroutine(c);  // stale handle: harmless
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_TRUE(w->events.empty());
}

TEST(DelayedCalls, RunOnGameTimeCancelByNameAndDieWithTheComponent) {
    World world;
    GameObject* go = world.CreateGameObject("G");
    auto* p = go->AddComponent<Probe>();
    std::vector<std::string> calls;
    p->Invoke("a", 0.05f, [&] { calls.push_back("a"); });
    p->Invoke("b", 0.05f, [&] { calls.push_back("b"); });
    p->Invoke("c", 0.5f, [&] { calls.push_back("c"); });
    EXPECT_TRUE(p->IsInvoking("b"));
    p->CancelInvoke("b");
    EXPECT_FALSE(p->IsInvoking("b"));
    // 0.04 s is short of the 0.05 s delay; the next frame brings it to 0.06 s, when "a" runs and
    // the cancelled "b" does not.
    world.Frame(0.04f);
    EXPECT_TRUE(calls.empty());
    world.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // Deactivation does not stop a delayed call; destruction does.
    go->SetActive(false);
    EXPECT_TRUE(p->IsInvoking("c"));
    world.Destroy(go);
    world.Frame(0.02f);
    // Another 0.6 s takes the clock well past the 0.5 s delay of "c", so its absence shows that
    // destruction dropped it and not that it was still waiting.
    for (int i = 0; i < 30; ++i) world.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// Phase timing reads no clock until it is switched on; then each frame's phases are filled in
// (never negative, adding up within the frame) and the frame's fixed steps are counted.
TEST(FrameLoop, PhaseTimesAreKeptOnlyWhenAskedFor) {
    World world;
    world.CreateGameObject("G")->AddComponent<Probe>();
    world.Frame(0.05f);
    EXPECT_EQ(world.lastPhaseTimes().total, 0.0);
    EXPECT_EQ(world.lastPhaseTimes().fixedSteps, 0);
    world.timePhases(true);
    world.Frame(0.05f);  // 0.05 s plus the 0.01 s left over: three steps
    const FramePhaseTimes& t = world.lastPhaseTimes();
    EXPECT_EQ(t.fixedSteps, 3);
    double sum = 0;
    // The list has to name each phase that counts towards total; one left out would make the sum
    // below fall short.
    for (double phase : {t.input, t.fixedUpdate, t.physics, t.update, t.routines, t.transitions, t.lateUpdate,
                         t.render, t.destroy}) {
        EXPECT_GE(phase, 0.0);
        sum += phase;
    }
    EXPECT_NEAR(sum, t.total, 1e-9);
}
