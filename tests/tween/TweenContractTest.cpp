// The two-state contract over the members: the ways they differ (guard, activation, inactive skip,
// delay, clock, completion order) as tables, and the edge cases every member shares.
#include <gtest/gtest.h>

#include "TweenRig.h"

using namespace engine;
using rig::Advance;
using rig::Config;
using rig::Kind;
using rig::Member;

TEST(TweenContract, WritingTheCurrentStateAgainRestartsOnlyWhereUnguarded) {
    struct Row {
        Kind kind;
        bool restarts;
    };
    for (const Row& r : {Row{rig::kPosition, true}, Row{rig::kRotation, false}, Row{rig::kScale, false},
                         Row{rig::kActive, false}}) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{}, m);
        m.WriteState(true);
        Advance(world, 0.5f);
        m.WriteState(true);
        Advance(world, 0.5f);
        EXPECT_EQ(m.ins, r.restarts ? 0 : 1);
        Advance(world, 0.5f);
        EXPECT_EQ(m.ins, 1) << "a restart takes the full timeIn again, and completes once";
    }
}

TEST(TweenContract, ActiveWhenInActivatesTheObjectAsTheMemberSays) {
    struct Row {
        Kind kind;
        bool activatesGoingIn, activatesGoingOut;
    };
    for (const Row& r : {Row{rig::kPosition, true, true}, Row{rig::kScale, true, false},
                         Row{rig::kRotation, false, false}}) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{.activeWhenIn = true}, m);
        m.go->SetActive(false);
        m.In();
        EXPECT_EQ(m.go->activeSelf(), r.activatesGoingIn);
        m.ForceSetState(true);
        m.go->SetActive(false);
        m.Out();
        EXPECT_EQ(m.go->activeSelf(), r.activatesGoingOut);
    }
}

TEST(TweenContract, UnderAnInactiveParentOnlyPositionSkipsToTheState) {
    struct Row {
        Kind kind;
        bool activeWhenIn;
        bool skips;  // jumps to valueIn at once, and no completion is ever raised
    };
    for (const Row& r : {Row{rig::kPosition, false, true}, Row{rig::kPosition, true, false},
                         Row{rig::kRotation, false, false}, Row{rig::kScale, false, false},
                         Row{rig::kActive, false, false}}) {
        SCOPED_TRACE(std::string(r.kind.name) + (r.activeWhenIn ? " activeWhenIn" : ""));
        World world;
        GameObject* parent = world.CreateGameObject("Parent");
        Member m;
        r.kind.make(world, Config{.activeWhenIn = r.activeWhenIn, .parent = &parent->transform()}, m);
        parent->SetActive(false);
        const bool hasValue = r.kind.make != rig::kActive.make;
        m.In();
        EXPECT_TRUE(m.State());
        if (hasValue) {
            EXPECT_FLOAT_EQ(m.read(), r.skips ? 40 : 0);
        }
        Advance(world, 2);
        EXPECT_EQ(m.ins, r.skips ? 0 : 1) << "transitions run on inactive objects";
        if (hasValue) {
            EXPECT_FLOAT_EQ(m.read(), 40);
        }
    }
}

TEST(TweenContract, DelayHoldsTheStartValueThenTheTransitionRunsItsFullTime) {
    for (const Kind& k : {rig::kPosition, rig::kRotation, rig::kScale}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.timeIn = 0.5f, .delayIn = 0.5f}, m);
        m.In();
        Advance(world, 0.5f);
        EXPECT_FLOAT_EQ(m.read(), 0);
        Advance(world, 0.25f);
        EXPECT_NEAR(m.read(), 20, 1e-3f);
        Advance(world, 0.25f);
        EXPECT_FLOAT_EQ(m.read(), 40);
        EXPECT_EQ(m.ins, 1);
    }
}

TEST(TweenContract, AtTimeScaleZeroOnlyIgnoreTimeScaleMembersMove) {
    for (const Kind& k : {rig::kPosition, rig::kRotation, rig::kScale, rig::kActive}) {
        for (bool ignoreTimeScale : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (ignoreTimeScale ? " real time" : " game time"));
            World world;
            Member m;
            k.make(world, Config{.ignoreTimeScale = ignoreTimeScale}, m);
            world.time().timeScale = 0;
            m.In();
            Advance(world, 1);
            EXPECT_EQ(m.ins, ignoreTimeScale ? 1 : 0);
            // TweenActive on its inactive object: back after one second of real time.
            EXPECT_FLOAT_EQ(m.read(), ignoreTimeScale ? (k.make == rig::kActive.make ? 1 : 40) : 0);
        }
    }
}

TEST(TweenContract, CompletionStepsRunInEachMembersOrder) {
    struct Row {
        Kind kind;
        bool pulses;            // triggerOutWhenInComplete exists and runs after the in event
        bool activeAtInEvent;   // the object when onInComplete is raised (In() on an active object)
        bool activeAtOutEvent;  // with disactiveWhenOut: deactivated before or after onOutComplete
        bool activeAfterOut;
    };
    for (const Row& r :
         {Row{rig::kPosition, true, true, true, false}, Row{rig::kScale, true, true, true, false},
          Row{rig::kRotation, false, true, true, true}, Row{rig::kActive, false, false, false, false}}) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{.disactiveWhenOut = true, .triggerOutWhenInComplete = true}, m);
        bool stateAtIn = false, activeAtIn = false, activeAtOut = false;
        m.atIn = [&] {
            stateAtIn = m.State();
            activeAtIn = m.go->activeSelf();
        };
        m.atOut = [&] { activeAtOut = m.go->activeSelf(); };
        if (r.kind.make != rig::kActive.make) m.go->SetActive(true);
        m.In();
        Advance(world, 1);
        EXPECT_EQ(m.ins, 1);
        EXPECT_TRUE(stateAtIn) << "the event comes before the triggered Out()";
        EXPECT_EQ(activeAtIn, r.activeAtInEvent);
        if (!r.pulses) m.Out();
        Advance(world, 1);
        EXPECT_EQ(m.outs, 1);
        EXPECT_FALSE(m.State());
        EXPECT_EQ(activeAtOut, r.activeAtOutEvent);
        EXPECT_EQ(m.go->activeSelf(), r.activeAfterOut);
    }
}

// ---------------------------------------------------------------- shared edge cases

TEST(TweenContract, SecondInIsIgnored) {
    for (const Kind& k : {rig::kPosition, rig::kRotation, rig::kScale, rig::kActive}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{}, m);
        m.In();
        Advance(world, 0.5f);
        const float midway = m.read();
        m.In();
        EXPECT_FLOAT_EQ(m.read(), midway) << "no jump back to valueOut";
        Advance(world, 0.5f);
        EXPECT_EQ(m.ins, 1);
        Advance(world, 1);
        EXPECT_EQ(m.ins, 1);
    }
}

TEST(TweenContract, InDuringTheOutTransitionSuppressesItsCompletion) {
    for (const Kind& k : {rig::kPosition, rig::kRotation, rig::kScale}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.disactiveWhenOut = true}, m);
        m.ForceSetState(true);
        m.Out();
        Advance(world, 0.5f);
        EXPECT_NEAR(m.read(), 20, 1e-3f);
        m.In();
        EXPECT_FLOAT_EQ(m.read(), 0) << "jumps to valueOut, then plays the whole in transition";
        Advance(world, 0.5f);
        EXPECT_NEAR(m.read(), 20, 1e-3f);
        Advance(world, 2);
        EXPECT_FLOAT_EQ(m.read(), 40);
        EXPECT_EQ(m.outs, 0);
        EXPECT_EQ(m.ins, 1);
        EXPECT_TRUE(m.go->activeSelf());
    }
}

TEST(TweenContract, ForceInReplaysFromTheOutValue) {
    for (const Kind& k : {rig::kPosition, rig::kRotation, rig::kScale, rig::kActive}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{}, m);
        m.In();
        Advance(world, 1);
        ASSERT_EQ(m.ins, 1);
        ASSERT_FLOAT_EQ(m.read(), k.make == rig::kActive.make ? 1 : 40);
        m.ForceIn();
        EXPECT_FLOAT_EQ(m.read(), 0) << "TweenActive: deactivated at once";
        EXPECT_TRUE(m.State());
        Advance(world, 1);
        EXPECT_EQ(m.ins, 2);
        EXPECT_FLOAT_EQ(m.read(), k.make == rig::kActive.make ? 1 : 40);
    }
}

TEST(TweenContract, ForceSetStateDuringATransitionLeavesItRunning) {
    struct Row {
        Kind kind;
        bool stateAfter;  // completion sets the completed state, or leaves the forced one
    };
    for (const Row& r : {Row{rig::kPosition, false}, Row{rig::kRotation, true}, Row{rig::kScale, true}}) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{}, m);
        m.ForceSetState(true);
        m.Out();
        Advance(world, 0.5f);
        m.ForceSetState(true);
        EXPECT_FLOAT_EQ(m.read(), 40);
        EXPECT_TRUE(m.State());
        Advance(world, 0.25f);
        EXPECT_NEAR(m.read(), 10, 1e-3f) << "the out transition goes on from where it stood";
        Advance(world, 0.25f);
        EXPECT_FLOAT_EQ(m.read(), 0);
        EXPECT_EQ(m.outs, 1);
        EXPECT_EQ(m.State(), r.stateAfter);
    }
}

TEST(TweenContract, TriggerOutWhenInCompleteMakesAPulse) {
    for (const Kind& k : {rig::kPosition, rig::kScale}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.triggerOutWhenInComplete = true}, m);
        std::string order;
        m.atIn = [&] { order += "in "; };
        m.atOut = [&] { order += "out"; };
        m.In();
        Advance(world, 1);
        EXPECT_FLOAT_EQ(m.read(), 40) << "no jump between the halves";
        Advance(world, 1);
        EXPECT_EQ(order, "in out");
        EXPECT_FLOAT_EQ(m.read(), 0);
        EXPECT_FALSE(m.State());
    }
}

TEST(TweenContract, ZeroDurationCompletesAtTheNextUpdateNotInsideIn) {
    for (const Kind& k : {rig::kPosition, rig::kRotation, rig::kScale, rig::kActive}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.timeIn = 0}, m);
        m.In();
        EXPECT_EQ(m.ins, 0);
        EXPECT_FLOAT_EQ(m.read(), 0);
        world.Frame(0.02f);
        EXPECT_EQ(m.ins, 1);
        EXPECT_FLOAT_EQ(m.read(), k.make == rig::kActive.make ? 1 : 40);
    }
}

// A member's object destroyed by another member's destroyWhenOut while its own transition moves.
// The member on the never-woken object gets no OnDestroy, so only the transition's link stops it.
TEST(TweenContract, TransitionOfADestroyedMemberStopsWithoutWriting) {
    for (bool neverWoken : {false, true}) {
        SCOPED_TRACE(neverWoken ? "never woken" : "awake");
        World world;
        Member parent, child;
        rig::kScale.make(world, Config{.timeOut = 0.25f}, parent);
        rig::kRotation.make(
            world, Config{.timeIn = 2, .parent = &parent.go->transform(), .neverWoken = neverWoken}, child);
        parent.go->GetComponent<cuff::TweenScale>()->destroyWhenOut = true;
        child.In();
        parent.ForceSetState(true);
        parent.Out();
        Advance(world, 0.5f);
        EXPECT_EQ(parent.outs, 1);
        Advance(world, 3);  // the child's memory is gone: a write would be a use after free
        EXPECT_EQ(child.ins, 0);
        EXPECT_EQ(TweenSystem::Get().service().Count(), 0);
    }
}
