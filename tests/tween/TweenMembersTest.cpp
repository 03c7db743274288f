// What each member writes: per-axis and relative values with their origin, the defaults, the start
// state and when it applies, and members authored in a data file (eases by name, duration
// providers, scene events through the Tweenable base).
#include <gtest/gtest.h>

#include <functional>

#include "TweenRig.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "support/TempAssets.h"

using namespace engine;
using cuff::TweenActive;
using cuff::TweenPosition;
using cuff::TweenRotation;
using cuff::TweenScale;
using rig::Advance;

namespace {

// The comparison is per axis with an absolute tolerance, so a failure names the component that is
// off. The checks are non-fatal, so the rest of the test still runs.
void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// A member on a fresh object at `at`, set up inside a batch like a scene load.
template <class M>
M* Add(World& world, const Vector3& at, const std::function<void(M&)>& set) {
    // Each call to Add registers the types again, so registration has to tolerate being repeated.
    cuff::RegisterTweenTypes();
    world.BeginBatch();
    GameObject* go = world.CreateGameObject("Member");
    // The place is set before the member is added, so an origin recorded when the member wakes is
    // `at`.
    go->transform().localPosition(at);
    M* m = go->AddComponent<M>();
    set(*m);
    // Closing the batch wakes the member, after `set` has filled its fields. Without the batch it
    // would wake inside AddComponent and see its defaults.
    world.EndBatch();
    // Start steps run here without advancing time, so callers can check the start state before any
    // frame.
    world.RunPendingStarts();
    return m;
}

}  // namespace

// The origin is (10, 20, 30) and valueIn is (5, 99, 7). With y switched off the member should end
// at (15, 20, 37); the 99 is there to show up at once if the cleared axis were written.
TEST(TweenMembers, PositionWritesEnabledAxesRelativeToTheOriginRecordedOnce) {
    World world;
    auto* m = Add<TweenPosition>(world, {10, 20, 30}, [](TweenPosition& p) {
        // The object has to stay at `at` until In is called, so the start state is kept out of
        // this test.
        p.ignoreStartState = true;
        p.y = false;
        p.relative = true;
        p.valueIn = {5, 99, 7};
        p.timeIn = p.timeOut = 0.5f;
    });
    m->In();
    ExpectNear(m->transform().localPosition(), {10, 20, 30});  // valueOut (0, 0, 0) is the origin itself
    Advance(world, 0.5f);
    ExpectNear(m->transform().localPosition(), {15, 20, 37});
    // Other code moves the object; the origin is not refreshed, and the cleared axis stays theirs.
    m->transform().localPosition({0, -4, 0});
    // The member is already in, so the transition is forced to run again. Measured from the moved
    // position x would end at 0 + 5 = 5; the recorded origin gives 10 + 5 = 15.
    m->ForceIn();
    Advance(world, 0.5f);
    ExpectNear(m->transform().localPosition(), {15, -4, 37});
}

// Nothing but timeIn is authored, so the end value checks the default valueIn, whose z is 0 and
// not 1.
TEST(TweenMembers, ScaleDefaultsGrowFromNothingToOneOneZero) {
    World world;
    auto* m = Add<TweenScale>(world, {}, [](TweenScale& s) { s.timeIn = 0.5f; });
    m->ForceIn();
    ExpectNear(m->transform().localScale(), {0, 0, 0});
    Advance(world, 0.5f);
    ExpectNear(m->transform().localScale(), {1, 1, 0});
}

// The scale origin is (1, 1, 1), so valueIn (1, 2, 0) ends at 1 + 1 = 2 and 1 + 2 = 3, while the
// disabled z stays 1. The rotation adds 45 to a yaw of 30 and ends at 75.
TEST(TweenMembers, RotationScaleAndRelativeAxesKeepTheirOwnOrigins) {
    World world;
    auto* s = Add<TweenScale>(world, {}, [](TweenScale& t) {
        t.relative = true;
        t.z = false;
        t.valueIn = {1, 2, 0};
        t.valueOut = {0, 0, 0};
        t.timeIn = 0.5f;
    });
    // The start state (out, at creation) already wrote origin + valueOut: the origin is scale 1.
    s->In();
    Advance(world, 0.5f);
    ExpectNear(s->transform().localScale(), {2, 3, 1});

    auto* r = Add<TweenRotation>(world, {}, [](TweenRotation& t) {
        // This runs before the batch ends, so the yaw of 30 is in place when the member wakes and
        // becomes its origin.
        t.transform().localRotation(Quaternion::Euler(0, 30, 0));
        // A TweenRotation starts in by default; it must start out here so that In has a transition
        // to run.
        t.startState = false;
        t.relative = true;
        t.x = t.z = false;
        t.valueIn = {0, 45, 0};
        t.timeIn = 0.5f;
    });
    r->In();
    Advance(world, 0.5f);
    EXPECT_NEAR(r->transform().localEulerAngles().y, 75, 1e-3f);
}

// Reading Euler angles back folds a pitch past 90 degrees into (180 - x, y + 180, z + 180); writing
// one axis into the folded triple would flip the object back and forth.
TEST(TweenMembers, RotationOnOneAxisKeepsTurningPastNinetyDegrees) {
    World world;
    auto* m = Add<TweenRotation>(world, {}, [](TweenRotation& r) {
        r.startState = false;
        r.y = r.z = false;
        // Half a turn in 1 s on a linear ease is 22.5 degrees per 0.125 s frame. Frame 4 lands on
        // 90 and frames 5 to 8 lie past it, where the folding happens.
        r.valueIn = {180, 0, 0};
        r.timeIn = 1;
        r.easeIn = Ease::Linear;
    });
    m->In();
    for (int frame = 1; frame <= 8; ++frame) {
        world.Frame(0.125f);
        const float pitch = 22.5f * frame;
        SCOPED_TRACE(pitch);
        // Directions are compared instead of angles, because a pitch of 112.5 may read back as
        // (67.5, 180, 180), which is the same orientation.
        const Vector3 want = Quaternion::Euler(pitch, 0, 0) * Vector3::forward();
        ExpectNear(m->transform().forward(), want);
        // The forward axis alone would not reveal a roll around it, so the up axis is checked too.
        ExpectNear(m->transform().up(), Quaternion::Euler(pitch, 0, 0) * Vector3::up());
    }
}

TEST(TweenMembers, StartStateIsAppliedOnceAtEachMembersMoment) {
    // Each row carries its own setup and checks, since the members differ in when and how they
    // take a start state.
    struct Row {
        const char* what;
        std::function<void(World&)> run;
    };
    const Row rows[] = {
        {"TweenPosition jumps to its start state before the first frame",
         [](World& w) {
             auto* m = Add<TweenPosition>(w, {1, 2, 3}, [](TweenPosition& p) {
                 p.startState = true;
                 p.valueIn = {7, 8, 9};
             });
             EXPECT_TRUE(m->State());
             ExpectNear(m->transform().localPosition(), {7, 8, 9});
         }},
        {"TweenPosition with ignoreStartState keeps its place",
         [](World& w) {
             auto* m = Add<TweenPosition>(w, {1, 2, 3}, [](TweenPosition& p) {
                 p.startState = true;
                 p.ignoreStartState = true;
                 p.valueIn = {7, 8, 9};
             });
             // startState is true, yet the member reports out: ignoreStartState holds back the
             // state as well as the jump.
             EXPECT_FALSE(m->State());
             ExpectNear(m->transform().localPosition(), {1, 2, 3});
         }},
        {"TweenRotation starts in by default",
         [](World& w) {
             auto* m = Add<TweenRotation>(w, {}, [](TweenRotation& r) {
                 r.transform().localRotation(Quaternion::Euler(0, 90, 0));
                 r.valueIn = {0, 10, 0};
             });
             EXPECT_TRUE(m->State());
             // The object was turned to 90 beforehand, so reading 10 shows that valueIn was
             // written as an absolute angle.
             EXPECT_NEAR(m->transform().localEulerAngles().y, 10, 1e-3f);
         }},
        {"TweenScale applies its start state at creation, before Start",
         [](World& w) {
             cuff::RegisterTweenTypes();
             GameObject* go = w.CreateGameObject("Pip");  // woken at once, no batch
             auto* m = go->AddComponent<TweenScale>();
             // No start step has run at this point, so a scale of zero can come only from the wake
             // inside AddComponent.
             EXPECT_FALSE(m->State());
             ExpectNear(go->transform().localScale(), {0, 0, 0});
             // Code that asks it in right after creation is not overwritten by a later start step.
             m->In();
             w.Frame(0.02f);
             EXPECT_TRUE(m->State());
         }},
        {"TweenActive takes its object's own flag",
         [](World& w) {
             auto* m = Add<TweenActive>(w, {}, [](TweenActive&) {});
             EXPECT_TRUE(m->State());
         }},
        {"TweenAlpha with None leaves state and alpha alone",
         [](World& w) {
             // The setup callback fills this pointer while Add is running, so it is set by the
             // time the checks use it.
             CanvasGroup* g = nullptr;
             auto* m = Add<cuff::TweenAlpha>(w, {}, [&](cuff::TweenAlpha& a) {
                 g = a.gameObject()->AddComponent<CanvasGroup>();
                 g->alpha = 0.4f;
             });
             EXPECT_FALSE(m->State());
             EXPECT_FLOAT_EQ(g->alpha, 0.4f);
         }},
        {"TweenAlpha with In jumps to valueIn",
         [](World& w) {
             CanvasGroup* g = nullptr;
             auto* m = Add<cuff::TweenAlpha>(w, {}, [&](cuff::TweenAlpha& a) {
                 g = a.gameObject()->AddComponent<CanvasGroup>();
                 g->alpha = 0.4f;
                 a.startState = cuff::StartStateType::In;
             });
             EXPECT_TRUE(m->State());
             // valueIn is not authored in this row, so the 1 is its default.
             EXPECT_FLOAT_EQ(g->alpha, 1);
         }},
        {"TweenIntensity starts in and jumps the light to valueIn",
         [](World& w) {
             Light* l = nullptr;
             auto* m = Add<cuff::TweenIntensity>(w, {}, [&](cuff::TweenIntensity& t) {
                 l = t.gameObject()->AddComponent<Light>();
                 // A value different from valueIn makes the jump to 3 visible.
                 l->intensity = 0.2f;
                 t.valueIn = 3;
             });
             EXPECT_TRUE(m->State());
             EXPECT_FLOAT_EQ(l->intensity, 3);
         }},
        {"TweenSize keeps a state asked for before the first frame",
         [](World& w) {
             RectTransform* rt = nullptr;
             auto* m = Add<cuff::TweenSize>(w, {}, [&](cuff::TweenSize& t) {
                 rt = t.gameObject()->AddComponent<RectTransform>();
                 t.startState = false;
                 t.timeIn = 0.5f;
                 // The state is asked for inside the batch, before the member wakes. A start step
                 // that still applied startState = false would undo it and show as a size of (50,
                 // 50).
                 t.State(true);
             });
             EXPECT_TRUE(m->State());
             EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100)) << "no jump to valueOut (50, 50)";
             Advance(w, 0.5f);
             EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new world per row keeps objects and pending starts of one case out of the next.
        World world;
        r.run(world);
    }
}

namespace fixture {

// Something in the scene that knows how long a transition should take.
struct DurationSource : Component {
    float seconds = 0;
    // Bindings reach this by the name it is registered under, and the result is taken as seconds.
    float Length() const { return seconds; }
    // Reflection lets the "seconds" key of a scene file reach the field.
    static void Reflect(TypeBuilder<DurationSource>& t) { t.Field("seconds", &DurationSource::seconds); }
};

}  // namespace fixture

// Three rotations leave their default in state together, from yaw 90 towards 0. Bound takes 0.25 s
// from Clock instead of its authored 2 s, Unbound keeps 2 s, and Misbound names a method that does
// not exist and must also end up with 2 s.
TEST(TweenMembers, DataFileMembersReadEasesByNameAskTheirDurationProviderAndRaiseSceneEvents) {
    cuff::RegisterTweenTypes();
    // The type name and the method name must match the strings in the scene below, and both are
    // registered before the scene loads.
    RegisterType<fixture::DurationSource>("DurationSource");
    cuff::ExternalTimeDelegate::RegisterMethod<fixture::DurationSource>("Length",
                                                                        &fixture::DurationSource::Length);
    test::TempAssets assets;
    Resources::SetAssetRoot(assets.root());
    assets.Write("scenes/main.json", R"({"objects": [
      {"name": "Clock", "components": [{"type": "DurationSource", "seconds": 0.25}]},
      {"name": "Bound", "components": [{"type": "TweenRotation", "timeOut": 2, "easeOut": "Linear",
          "valueIn": [0, 90, 0], "externalTimeOut": {"target": "Clock", "component": "DurationSource",
                                                     "method": "Length"},
          "onOutComplete": [{"target": "Pip", "component": "Tweenable", "method": "In"}]}]},
      {"name": "Unbound", "components": [{"type": "TweenRotation", "timeOut": 2, "easeOut": "Linear",
          "valueIn": [0, 90, 0]}]},
      {"name": "Misbound", "components": [{"type": "TweenRotation", "timeOut": 2,
          "externalTimeOut": {"target": "Clock", "method": "Lenght"}}]},
      {"name": "Pip", "components": [{"type": "TweenScale", "timeIn": 0.5}]}
    ]})");
    // Capturing starts before the load, so a message about the bad binding is counted whether it
    // is logged at load or at the transition.
    ScopedLogCapture log;
    World world;
    InstallSceneLoader(world, BuildList{{"main"}});
    std::string error;
    // A failed load stops the test here, because the lookups below are dereferenced without a
    // check.
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    world.RunPendingStarts();
    auto* bound = world.Find("Bound")->GetComponent<TweenRotation>();
    auto* unbound = world.Find("Unbound")->GetComponent<TweenRotation>();
    auto* misbound = world.Find("Misbound")->GetComponent<TweenRotation>();
    auto* pip = world.Find("Pip")->GetComponent<TweenScale>();
    int boundOuts = 0, unboundOuts = 0, misboundOuts = 0;
    // This listener is added beside the one authored in the scene, so both the counter and the
    // call to Pip are expected to fire.
    bound->onOutComplete.AddListener([&] { ++boundOuts; });
    unbound->onOutComplete.AddListener([&] { ++unboundOuts; });
    misbound->onOutComplete.AddListener([&] { ++misboundOuts; });
    for (cuff::Tweenable* t : std::initializer_list<cuff::Tweenable*>{bound, unbound, misbound}) t->Out();

    world.Frame(0.125f);
    // Half of 0.25 s has passed, so half of the 90 degrees is left. Unbound has used 0.125 of 2 s,
    // which leaves 90 * (1 - 0.0625) = 84.375.
    EXPECT_NEAR(bound->transform().localEulerAngles().y, 45, 1e-2f) << "linear, over 0.25 s";
    EXPECT_NEAR(unbound->transform().localEulerAngles().y, 84.375f, 1e-2f) << "linear, over 2 s";
    world.Frame(0.125f);
    EXPECT_EQ(boundOuts, 1);
    // Pip starts out and nothing in the test code asks it in, so its state can change only through
    // Bound's completion event.
    EXPECT_TRUE(pip->State()) << "the scene event reached the scale through the base's In";
    // This brings the time to 1.75 s, just short of timeOut; the next 0.25 s completes both slow
    // members at 2 s.
    Advance(world, 1.5f);
    EXPECT_EQ(unboundOuts, 0);
    EXPECT_EQ(misboundOuts, 0);
    Advance(world, 0.25f);
    EXPECT_EQ(unboundOuts, 1);
    EXPECT_EQ(misboundOuts, 1) << "a broken binding falls back to timeOut";
    EXPECT_EQ(log.sink().Count("no duration method 'Lenght'"), 1u);
}

// Members with duration providers ask them when a transition starts; an unbound provider leaves
// timeIn / timeOut. TweenAudioVolume unbound: in lasts timeIn (1 s), out lasts timeOut (3 s).
template <class M>
void CheckDurations(const rig::Kind& kind) {
    SCOPED_TRACE(kind.name);
    RegisterType<fixture::DurationSource>("DurationSource");
    cuff::ExternalTimeDelegate::RegisterMethod<fixture::DurationSource>("Length",
                                                                        &fixture::DurationSource::Length);
    World world;
    GameObject* clock = world.CreateGameObject("Clock");
    clock->AddComponent<fixture::DurationSource>()->seconds = 0.5f;
    rig::Member bound, unbound;
    // In and out times differ from each other and from the provider's 0.5 s, so using the wrong
    // one shifts a completion and is noticed.
    kind.make(world, rig::Config{.timeIn = 1, .timeOut = 3}, bound);
    kind.make(world, rig::Config{.timeIn = 1, .timeOut = 3}, unbound);
    // M must be the member type that kind.make adds, because the pointer is used without a check.
    auto* m = bound.go->GetComponent<M>();
    // The bindings are filled in after the member has started, so this also needs the provider to
    // be read at the transition and not at creation.
    m->externalTimeIn.target = clock;
    m->externalTimeIn.component = "DurationSource";
    m->externalTimeIn.method = "Length";
    m->externalTimeOut.target = clock;  // any component of the target with the method answers
    m->externalTimeOut.method = "Length";
    for (rig::Member* x : {&bound, &unbound}) x->In();
    Advance(world, 0.5f);
    // At 0.5 s the bound member is done, while the unbound one needs its full 1 s.
    EXPECT_EQ(bound.ins, 1);
    EXPECT_EQ(unbound.ins, 0);
    Advance(world, 0.5f);
    EXPECT_EQ(unbound.ins, 1);
    for (rig::Member* x : {&bound, &unbound}) x->Out();
    Advance(world, 0.5f);
    EXPECT_EQ(bound.outs, 1);
    // Together with the 0.5 s before, 2.75 s have passed, so the 3 s timeOut must not have
    // completed yet.
    Advance(world, 2.25f);
    EXPECT_EQ(unbound.outs, 0);
    Advance(world, 0.25f);
    EXPECT_EQ(unbound.outs, 1);
}

// The template argument and the kind must name the same member in each call.
TEST(TweenMembers, DurationProvidersReplaceTheAuthoredTimesWhenBound) {
    CheckDurations<cuff::TweenRotation>(rig::kRotation);
    CheckDurations<cuff::TweenAudioPitch>(rig::kPitch);
    CheckDurations<cuff::TweenAudioVolume>(rig::kVolume);
    CheckDurations<cuff::TweenPPVWeight>(rig::kPPVWeight);
    CheckDurations<cuff::TweenOutlineWidth>(rig::kOutline);
    CheckDurations<cuff::TweenMPB>(rig::kMPB);
}
