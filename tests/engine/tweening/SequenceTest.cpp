// Sequence: members in order with time carried between them, completion, stopping, nesting and
// what cannot be appended.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/tweening/TweenService.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenClock;
using engine::TweenService;

namespace {

// Steps tween sequences by hand through Update and checks the order of events in a log string.
// Move builds a linear tween on the shared value that logs an upper-case letter when its start is
// read and a lower-case one when it completes, so "AaB" means a has finished and b has begun.
// Update takes two time steps, and the second is the one the Real clock follows. The lambdas
// capture the fixture's address, so a Fixture must not move while its tweens live.
struct Fixture {
    TweenService s;
    float value = 0.0f;
    std::string log;  // one letter per event, to check order

    Tween Move(char name, float end, float duration) {
        return s
            .To<float>(
                [this, name] {
                    log += static_cast<char>(std::toupper(name));  // start read
                    return value;
                },
                [this](const float& v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { log += name; });
    }
};

TEST(Sequence, PlaysMembersInOrderReadingEachStartOnItsTurn) {
    Fixture f;
    int completions = 0;
    Sequence seq = f.s.NewSequence()
                       .Append(f.Move('a', 10.0f, 1.0f))
                       .AppendInterval(0.5f)
                       .Append(f.Move('b', 20.0f, 1.0f))
                       .OnComplete([&] { ++completions; });
    // Four steps of 0.25 end a exactly at 1 s with nothing left over, so the interval has not
    // begun.
    for (int i = 0; i < 4; ++i) f.s.Update(0.25f, 0.25f);
    EXPECT_EQ(f.log, "Aa");
    f.s.Update(0.5f, 0.5f);  // the interval
    // The interval uses up the whole 0.5 s, yet b's start is read in the same update, with no time
    // left to move.
    EXPECT_EQ(f.log, "AaB");
    f.s.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(f.value, 15.0f);  // b started from where a left the value
    EXPECT_TRUE(seq.IsActive());
    f.s.Update(0.5f, 0.5f);
    EXPECT_EQ(f.log, "AaBb");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(f.s.Count(), 0);
}

TEST(Sequence, TimeLeftByOneMemberCarriesIntoTheNext) {
    Fixture f;
    f.s.NewSequence().Append(f.Move('a', 10.0f, 0.5f)).Append(f.Move('b', 20.0f, 1.0f));
    // a uses 0.5 s of the 0.75 and b gets the other 0.25, a quarter of its length: 10 + 0.25 * 10
    // = 12.5.
    f.s.Update(0.75f, 0.75f);
    EXPECT_EQ(f.log, "AaB");
    EXPECT_FLOAT_EQ(f.value, 12.5f);

    // A run of instant members and an empty sequence all finish within one update.
    Fixture g;
    bool emptyDone = false;
    g.s.NewSequence().Append(g.Move('a', 1.0f, 0.0f)).Append(g.Move('b', 2.0f, 0.0f));
    g.s.NewSequence().OnComplete([&] { emptyDone = true; });
    g.s.Update(0.0f, 0.0f);
    EXPECT_EQ(g.log, "AaBb");
    EXPECT_TRUE(emptyDone);
}

TEST(Sequence, StopStopsTheRunningMemberAndEveryOneToCome) {
    Fixture f;
    Tween a = f.Move('a', 10.0f, 1.0f);
    Tween b = f.Move('b', 20.0f, 1.0f);
    bool completed = false;
    Sequence seq = f.s.NewSequence().Append(a).Append(b).OnComplete([&] { completed = true; });
    f.s.Update(0.5f, 0.5f);
    EXPECT_TRUE(a.IsPlaying());
    // A member still waiting its turn is active but not playing.
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(b.IsPlaying());
    seq.Stop();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // Two more seconds would have finished both members, so the unchanged log and value show that
    // neither runs on.
    for (int i = 0; i < 4; ++i) f.s.Update(0.5f, 0.5f);
    EXPECT_EQ(f.log, "A");
    EXPECT_FLOAT_EQ(f.value, 5.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(f.s.Count(), 0);
}

TEST(Sequence, StoppedMemberIsSkippedAndNestedSequencesRunInPlace) {
    Fixture f;
    Tween skipped = f.Move('x', 99.0f, 1.0f);
    Sequence inner = f.s.NewSequence().Append(f.Move('a', 1.0f, 0.5f)).Append(skipped);
    // The clock is set after the members are appended and still governs them, the nested ones
    // included.
    f.s.NewSequence().Append(inner).Append(f.Move('b', 2.0f, 0.5f)).SetClock(TweenClock::Real);
    skipped.Stop();
    // Members follow the outer clock, and what the inner sequence leaves carries out of it.
    f.s.Update(0.0f, 0.375f);
    // a needs only 0.125 of this step and the stopped x takes none, so 0.25 flows out of inner
    // into b, half its length: 1 + 0.5 * 1 = 1.5.
    f.s.Update(0.0f, 0.375f);
    EXPECT_EQ(f.log, "AaB");
    EXPECT_FLOAT_EQ(f.value, 1.5f);
    f.s.Update(0.0f, 0.375f);
    EXPECT_EQ(f.log, "AaBb");
    EXPECT_EQ(f.value, 2.0f);
}

TEST(Sequence, MemberAppendedDuringAnUpdateWaitsForTheNext) {
    Fixture f;
    Sequence seq = f.s.NewSequence();
    // This OnComplete replaces the one Move set, which is why no lower-case a appears in the log.
    seq.Append(f.Move('a', 1.0f, 0.25f).OnComplete([&] { seq.Append(f.Move('b', 2.0f, 1.0f)); }));
    f.s.Update(0.75f, 0.75f);
    EXPECT_EQ(f.log, "A");  // b, appended by a's completion, was not read with 0.5 s to spare
    EXPECT_EQ(f.value, 1.0f);
    // b gets this 0.5 s and nothing from the earlier surplus: 1 + 0.5 * 1 = 1.5.
    f.s.Update(0.5f, 0.5f);
    EXPECT_EQ(f.log, "AB");
    EXPECT_FLOAT_EQ(f.value, 1.5f);
}

TEST(Sequence, RefusesMembersItCannotPlay) {
    Fixture f;
    Tween running = f.Move('r', 1.0f, 5.0f);
    // One update is enough to start running, after which it can no longer join a sequence.
    f.s.Update(0.1f, 0.1f);
    Sequence seq = f.s.NewSequence();
    Tween owned = f.Move('o', 1.0f, 1.0f);
    f.s.NewSequence().Append(owned);
    // outer now contains seq, so appending outer to seq would close a cycle.
    Sequence outer = f.s.NewSequence().Append(seq);
    TweenService other;
    Tween foreign = other.To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f);
    Tween stopped = f.Move('s', 1.0f, 1.0f);
    stopped.Stop();

    struct Case {
        const char* why;
        Tween member;
    };
    for (const Case& c :
         {Case{"already updated", running}, Case{"in another sequence", owned}, Case{"itself", seq},
          Case{"its own parent", outer}, Case{"another service", foreign}, Case{"stopped", stopped},
          Case{"none", Tween()}}) {
        SCOPED_TRACE(c.why);
        // Each row tries the same seq, which would accept a fresh tween, so the refusal comes from
        // the member alone.
        EXPECT_THROW(seq.Append(c.member), std::logic_error);
    }
}

}  // namespace
