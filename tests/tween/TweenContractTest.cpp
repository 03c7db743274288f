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
    std::vector<Row> rows;
    // Position, Alpha and Color are the unguarded members; for the others, writing the state they
    // are in changes nothing.
    for (const Kind& k : rig::AllKinds())
        rows.push_back({k, k == rig::kPosition || k == rig::kAlpha || k == rig::kColor});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{}, m);
        m.WriteState(true);
        Advance(world, 0.5f);
        // With a timeIn of 1 s, a guarded member ignores this write and completes at 1 s. An
        // unguarded one starts over at 0.5 s, so at 1 s it is half done with no completion, and it
        // completes at 1.5 s.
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
    // TweenOutlineWidth has no activeWhenIn: its enableWhenIn switches the outline, not the object.
    for (const Row& r :
         {Row{rig::kPosition, true, true}, Row{rig::kScale, true, false}, Row{rig::kRotation, false, false},
          Row{rig::kSize, true, true}, Row{rig::kAlpha, true, false}, Row{rig::kColor, true, false},
          Row{rig::kIntensity, true, true}, Row{rig::kPitch, true, true}, Row{rig::kVolume, true, true},
          Row{rig::kPPVWeight, true, true}, Row{rig::kEmission, true, false},
          Row{rig::kOutline, false, false}, Row{rig::kMPB, true, true}}) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{.activeWhenIn = true}, m);
        m.go->SetActive(false);
        m.In();
        EXPECT_EQ(m.go->activeSelf(), r.activatesGoingIn);
        // Puts the member in the in state, so that the Out() below is a change and not a repeat it
        // could ignore. The object is switched off again because In() may have activated it.
        m.ForceSetState(true);
        m.go->SetActive(false);
        m.Out();
        EXPECT_EQ(m.go->activeSelf(), r.activatesGoingOut);
    }
}

TEST(TweenContract, UnderAnInactiveParentPositionAlphaAndColorSkipToTheState) {
    struct Row {
        Kind kind;
        bool activeWhenIn;
        bool skips;  // jumps to valueIn at once, and no completion is ever raised
    };
    std::vector<Row> rows;
    for (const Kind& k : rig::AllKinds())
        rows.push_back({k, false, k == rig::kPosition || k == rig::kAlpha || k == rig::kColor});
    // activeWhenIn spares Position the skip; Alpha activates its own object, the parent stays off.
    rows.push_back({rig::kPosition, true, false});
    rows.push_back({rig::kAlpha, true, true});
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.kind.name) + (r.activeWhenIn ? " activeWhenIn" : ""));
        World world;
        GameObject* parent = world.CreateGameObject("Parent");
        Member m;
        r.kind.make(world, Config{.activeWhenIn = r.activeWhenIn, .parent = &parent->transform()}, m);
        parent->SetActive(false);
        const bool hasValue = !(r.kind == rig::kActive);
        m.In();
        EXPECT_TRUE(m.State());
        if (hasValue) {
            EXPECT_FLOAT_EQ(m.read(), r.skips ? 40 : 0);
        }
        // Twice the timeIn of 1 s, so a completion still on its way would have come: a count of 0
        // for a skipping member means none will follow.
        Advance(world, 2);
        EXPECT_EQ(m.ins, r.skips ? 0 : 1) << "transitions run on inactive objects";
        if (hasValue) {
            EXPECT_FLOAT_EQ(m.read(), 40);
        }
    }
}

TEST(TweenContract, DelayHoldsTheStartValueThenTheTransitionRunsItsFullTime) {
    for (const Kind& k : rig::kValueKinds) {
        // TweenPPVWeight and TweenOutlineWidth carry delays but start at once.
        const bool delayed = !(k == rig::kPPVWeight || k == rig::kOutline);
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        // Samples are taken at 0.25, 0.5, 0.75 and 1 s. A delayed member reads 0, 0, 20, 40: it
        // waits for half a second, then moves for half a second. One that starts at once reads 20,
        // 40, 40, 40 and has completed by the second sample.
        k.make(world, Config{.timeIn = 0.5f, .delayIn = 0.5f}, m);
        m.In();
        Advance(world, 0.25f);
        EXPECT_NEAR(m.read(), delayed ? 0 : 20, 1e-3f);
        Advance(world, 0.25f);
        EXPECT_NEAR(m.read(), delayed ? 0 : 40, 1e-3f);
        EXPECT_EQ(m.ins, delayed ? 0 : 1);
        Advance(world, 0.25f);
        EXPECT_NEAR(m.read(), delayed ? 20 : 40, 1e-3f);
        Advance(world, 0.25f);
        EXPECT_FLOAT_EQ(m.read(), 40);
        EXPECT_EQ(m.ins, 1);
    }
}

// TweenOutlineWidth has no ignoreTimeScale: it always runs on game time, so a paused game freezes it.
TEST(TweenContract, AtTimeScaleZeroOnlyIgnoreTimeScaleMembersMove) {
    for (const Kind& k : rig::AllKinds()) {
        for (bool ignoreTimeScale : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (ignoreTimeScale ? " real time" : " game time"));
            const bool moves = ignoreTimeScale && !(k == rig::kOutline);
            const float in = k == rig::kActive ? 1 : 40;
            World world;
            Member m;
            k.make(world, Config{.ignoreTimeScale = ignoreTimeScale}, m);
            world.time().timeScale = 0;
            m.In();
            Advance(world, 1);
            EXPECT_EQ(m.ins, moves ? 1 : 0);
            // TweenActive on its inactive object: back after one second of real time.
            EXPECT_FLOAT_EQ(m.read(), moves ? in : 0);
            world.time().timeScale = 1;
            // Frozen members still have their full second to run and complete here. Those that
            // moved have completed already, and the count of 1 shows that they do not do so again.
            Advance(world, 1);
            EXPECT_EQ(m.ins, 1) << "a frozen transition goes on once the game runs again";
            EXPECT_FLOAT_EQ(m.read(), in);
        }
    }
}

TEST(TweenContract, CompletionStepsRunInEachMembersOrder) {
    struct Row {
        Kind kind;
        bool pulses;            // triggerOutWhenInComplete exists
        bool stateAtInEvent;    // false: the triggered Out() ran before onInComplete
        bool activeAtInEvent;   // the object when onInComplete is raised (In() on an active object)
        bool activeAtOutEvent;  // with disactiveWhenOut: deactivated before or after onOutComplete
        bool activeAfterOut;
    };
    // Alpha, Color, Intensity and Emission deactivate the object before raising onOutComplete;
    // Position, Scale, Size, Pitch, Volume, PPVWeight, Outline and MPB do it after, so a listener
    // that needs the object active can rely on it with this second group. Rotation does not
    // deactivate at all. Outline alone runs its triggered Out() first, so listeners of its
    // onInComplete see State() false.
    for (const Row& r : {
             Row{rig::kPosition, true, true, true, true, false},
             Row{rig::kScale, true, true, true, true, false},
             Row{rig::kRotation, false, true, true, true, true},
             Row{rig::kActive, false, true, false, false, false},
             Row{rig::kSize, true, true, true, true, false},
             Row{rig::kAlpha, true, true, true, false, false},
             Row{rig::kColor, true, true, true, false, false},
             Row{rig::kIntensity, true, true, true, false, false},
             Row{rig::kEmission, true, true, true, false, false},
             Row{rig::kPitch, false, true, true, true, false},
             Row{rig::kVolume, false, true, true, true, false},
             Row{rig::kPPVWeight, false, true, true, true, false},
             Row{rig::kOutline, true, false, true, true, false},
             Row{rig::kMPB, true, true, true, true, false},
         }) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        // Both flags are set for every row; members without the trigger ignore it, which is why
        // they need the Out() by hand further down.
        r.kind.make(world, Config{.disactiveWhenOut = true, .triggerOutWhenInComplete = true}, m);
        bool stateAtIn = false, activeAtIn = false, activeAtOut = false;
        // The events record what a listener would see at that moment; after Advance returns, later
        // steps of the completion may already have changed it.
        m.atIn = [&] {
            stateAtIn = m.State();
            activeAtIn = m.go->activeSelf();
        };
        m.atOut = [&] { activeAtOut = m.go->activeSelf(); };
        if (!(r.kind == rig::kActive)) m.go->SetActive(true);
        m.In();
        Advance(world, 1);
        EXPECT_EQ(m.ins, 1);
        EXPECT_EQ(stateAtIn, r.stateAtInEvent);
        EXPECT_EQ(activeAtIn, r.activeAtInEvent);
        // Members with the trigger are already on their way out since 1 s; the others start here.
        // Both then end at 2 s.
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
    for (const Kind& k : rig::AllKinds()) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{}, m);
        m.In();
        Advance(world, 0.5f);
        const float midway = m.read();
        // Unlike a state write, which restarts some members, In() while going in is ignored by
        // them all: the value stays where it was and completion comes at 1 s as planned.
        m.In();
        EXPECT_FLOAT_EQ(m.read(), midway) << "no jump back to valueOut";
        Advance(world, 0.5f);
        EXPECT_EQ(m.ins, 1);
        Advance(world, 1);
        EXPECT_EQ(m.ins, 1);
    }
}

TEST(TweenContract, InDuringTheOutTransitionSuppressesItsCompletion) {
    for (const Kind& k : rig::kValueKinds) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.disactiveWhenOut = true}, m);
        // Goes to the in value of 40 without raising a completion, so the single one counted at
        // the end belongs to the In() below.
        m.ForceSetState(true);
        m.Out();
        Advance(world, 0.5f);
        EXPECT_NEAR(m.read(), 20, 1e-3f);
        m.In();
        EXPECT_FLOAT_EQ(m.read(), 0) << "jumps to valueOut, then plays the whole in transition";
        Advance(world, 0.5f);
        EXPECT_NEAR(m.read(), 20, 1e-3f);
        // Long enough for either transition to end, so outs at 0 means the out transition was
        // dropped, and with it the deactivation asked for by disactiveWhenOut.
        Advance(world, 2);
        EXPECT_FLOAT_EQ(m.read(), 40);
        EXPECT_EQ(m.outs, 0);
        EXPECT_EQ(m.ins, 1);
        EXPECT_TRUE(m.go->activeSelf());
    }
}

TEST(TweenContract, ForceInReplaysFromTheOutValue) {
    for (const Kind& k : rig::AllKinds()) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{}, m);
        m.In();
        Advance(world, 1);
        ASSERT_EQ(m.ins, 1);
        ASSERT_FLOAT_EQ(m.read(), k == rig::kActive ? 1 : 40);
        // In() would be ignored in this state; ForceIn() drops to the out value and runs again,
        // giving a second completion.
        m.ForceIn();
        EXPECT_FLOAT_EQ(m.read(), 0) << "TweenActive: deactivated at once";
        EXPECT_TRUE(m.State());
        Advance(world, 1);
        EXPECT_EQ(m.ins, 2);
        EXPECT_FLOAT_EQ(m.read(), k == rig::kActive ? 1 : 40);
    }
}

TEST(TweenContract, ForceSetStateDuringATransitionLeavesItRunning) {
    struct Row {
        Kind kind;
        bool stateAfter;  // completion sets the completed state, or leaves the forced one
    };
    std::vector<Row> rows;
    // Rotation and Scale leave State() alone when a transition ends, so the forced true stays
    // although the value has reached 0. The others set it to the state they completed.
    for (const Kind& k : rig::kValueKinds) rows.push_back({k, k == rig::kRotation || k == rig::kScale});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind.name);
        World world;
        Member m;
        r.kind.make(world, Config{}, m);
        m.ForceSetState(true);
        m.Out();
        Advance(world, 0.5f);
        // The value is 20 here and jumps to 40, but the transition keeps its own progress: at 0.75
        // s it writes 10, where going on from the forced 40 would give a higher number.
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
    for (const Kind& k : {rig::kPosition, rig::kScale, rig::kSize, rig::kAlpha, rig::kColor, rig::kIntensity,
                          rig::kEmission, rig::kOutline, rig::kMPB}) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.triggerOutWhenInComplete = true}, m);
        std::string order;
        m.atIn = [&] { order += "in "; };
        m.atOut = [&] { order += "out"; };
        m.In();
        Advance(world, 1);
        // Nothing here calls Out(): completion itself starts the way back, from the full 40.
        EXPECT_FLOAT_EQ(m.read(), 40) << "no jump between the halves";
        Advance(world, 1);
        EXPECT_EQ(order, "in out");
        EXPECT_FLOAT_EQ(m.read(), 0);
        EXPECT_FALSE(m.State());
    }
}

TEST(TweenContract, ZeroDurationCompletesAtTheNextUpdateNotInsideIn) {
    for (const Kind& k : rig::AllKinds()) {
        SCOPED_TRACE(k.name);
        World world;
        Member m;
        k.make(world, Config{.timeIn = 0}, m);
        m.In();
        // Even with no time to run, In() returns before the value moves or onInComplete is raised,
        // so code after the call still comes ahead of the event.
        EXPECT_EQ(m.ins, 0);
        EXPECT_FLOAT_EQ(m.read(), 0);
        world.Frame(0.02f);
        EXPECT_EQ(m.ins, 1);
        EXPECT_FLOAT_EQ(m.read(), k == rig::kActive ? 1 : 40);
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
        // The child starts its 2 s first. The parent's out transition ends at 0.25 s and destroys
        // both objects, leaving the child's transition with most of its time to go.
        child.In();
        parent.ForceSetState(true);
        parent.Out();
        Advance(world, 0.5f);
        EXPECT_EQ(parent.outs, 1);
        Advance(world, 3);  // the child's memory is gone: a write would be a use after free
        EXPECT_EQ(child.ins, 0);
        // The transition of a destroyed member must also leave the service, not just stop writing;
        // nothing else is running by now, so the count is 0.
        EXPECT_EQ(TweenSystem::Get().service().Count(), 0);
    }
}
