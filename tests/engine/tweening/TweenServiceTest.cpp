// TweenService and Tween: when the start is read, what each update writes, completion, stopping,
// clocks, links, stale handles and changes made from inside callbacks.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tweening/TweenService.h"

using engine::Ease;
using engine::Tween;
using engine::TweenClock;
using engine::TweenService;

namespace {

// A float that records how it is read and written.
struct Probe {
    float value = 0.0f;
    int reads = 0;
    int completions = 0;
    std::vector<float> writes;

    std::function<float()> Getter() {
        return [this] {
            ++reads;
            return value;
        };
    }
    std::function<void(const float&)> Setter() {
        return [this](const float& v) {
            value = v;
            writes.push_back(v);
        };
    }
    std::function<void()> Counter() {
        return [this] { ++completions; };
    }
    Tween Start(TweenService& s, float end, float duration, Ease ease = Ease::Linear) {
        return s.To(Getter(), Setter(), end, duration).SetEase(ease).OnComplete(Counter());
    }
};

TEST(TweenService, StartIsReadWhenTheDelayEndsNotWhenStarted) {
    TweenService s;
    Probe p;
    p.value = 1.0f;
    Tween t = p.Start(s, 11.0f, 1.0f).SetDelay(0.5f);
    EXPECT_EQ(p.reads, 0);
    s.Update(0.25f, 0.25f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    p.value = 6.0f;  // the game moves the value while the transition waits
    s.Update(0.25f, 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(p.reads, 1);
    ASSERT_EQ(p.writes.size(), 1u);
    EXPECT_FLOAT_EQ(p.writes[0], 6.0f);  // delay used up exactly: progress 0 from the new start
    s.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(p.value, 8.5f);
    EXPECT_EQ(p.reads, 1);
}

TEST(TweenService, WritesEasedValuesThenExactlyTheEndAndCompletesOnce) {
    TweenService s;
    Probe p;
    p.value = 0.7f;
    const float end = 0.1f;  // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in float: the last write must not compute it
    Tween t = p.Start(s, end, 1.0f, Ease::InQuad);
    s.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.7f - 0.6f * 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    for (int i = 0; i < 7; ++i) s.Update(0.1f, 0.1f);  // overshoots the duration
    EXPECT_EQ(p.value, end);
    EXPECT_EQ(p.completions, 1);
    EXPECT_FALSE(t.IsActive());
    const size_t written = p.writes.size();
    s.Update(0.1f, 0.1f);
    EXPECT_EQ(p.writes.size(), written);
    EXPECT_EQ(p.completions, 1);
    EXPECT_EQ(s.Count(), 0);
}

TEST(TweenService, ZeroDurationCompletesAtTheNextUpdateEvenWithTimeStopped) {
    for (float dt : {0.016f, 0.0f}) {
        SCOPED_TRACE(dt);
        TweenService s;
        Probe p;
        Tween t = p.Start(s, 3.0f, 0.0f);
        EXPECT_TRUE(p.writes.empty());
        EXPECT_EQ(p.completions, 0);
        EXPECT_TRUE(t.IsActive());
        s.Update(dt, dt);
        EXPECT_EQ(p.writes, std::vector<float>{3.0f});
        EXPECT_EQ(p.completions, 1);
    }
}

TEST(TweenService, StopNeverCompletesAndIsANoOpOnceFinished) {
    TweenService s;
    Probe stopped, finished;
    Tween a = stopped.Start(s, 1.0f, 1.0f);
    Tween b = finished.Start(s, 1.0f, 0.5f);
    s.Update(0.25f, 0.25f);
    a.Stop();
    EXPECT_FALSE(a.IsActive());
    for (int i = 0; i < 4; ++i) s.Update(0.25f, 0.25f);
    EXPECT_EQ(stopped.writes.size(), 1u);
    EXPECT_EQ(stopped.completions, 0);
    b.Stop();
    EXPECT_EQ(finished.completions, 1);
    EXPECT_EQ(finished.value, 1.0f);
}

TEST(TweenService, StaleHandleNeverReachesTheTransitionThatReusedItsSlot) {
    TweenService s;
    Probe first, second;
    Tween old = first.Start(s, 1.0f, 0.0f);
    s.Update(0.1f, 0.1f);  // completes and frees the slot
    Tween fresh = second.Start(s, 1.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Stop();
    old.SetDelay(5.0f).OnComplete([] { ADD_FAILURE() << "a stale handle replaced a newer completion"; });
    EXPECT_FALSE(old == fresh);
    s.Update(0.5f, 0.5f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(second.value, 0.5f);
    s.Update(0.5f, 0.5f);
    EXPECT_EQ(second.completions, 1);
}

TEST(TweenService, HandlesOutliveTheService) {
    Tween t;
    {
        TweenService s;
        t = s.To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f);
    }
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::InBack).Stop();
    EXPECT_FALSE(Tween().IsActive());
}

TEST(TweenService, GameClockStopsAtTimeScaleZeroRealClockRunsOn) {
    struct Case {
        TweenClock clock;
        float expected;
    };
    for (const Case& c : {Case{TweenClock::Game, 0.0f}, Case{TweenClock::Real, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.clock));
        TweenService s;
        Probe p;
        p.Start(s, 1.0f, 1.0f).SetClock(c.clock).SetDelay(0.25f);
        for (int i = 0; i < 3; ++i) s.Update(0.0f, 0.25f);
        EXPECT_FLOAT_EQ(p.value, c.expected);
    }
}

TEST(TweenService, DeadLinkStopsWithoutWriting) {
    TweenService s;
    Probe p;
    bool alive = true;
    Tween t = p.Start(s, 1.0f, 1.0f).SetLink([&] { return alive; });
    s.Update(0.25f, 0.25f);
    alive = false;
    s.Update(0.25f, 0.25f);
    s.Update(1.0f, 1.0f);
    EXPECT_EQ(p.writes, std::vector<float>{0.25f});
    EXPECT_EQ(p.completions, 0);
    EXPECT_FALSE(t.IsActive());

    // Dead before it ever moved: the start is never even read.
    Probe q;
    q.Start(s, 1.0f, 1.0f).SetLink([] { return false; });
    s.Update(0.25f, 0.25f);
    EXPECT_EQ(q.reads, 0);
    EXPECT_TRUE(q.writes.empty());
}

TEST(TweenService, TransitionStartedFromACompletionMovesFromTheNextUpdate) {
    TweenService s;
    Probe first, second;
    Tween chained;
    first.Start(s, 1.0f, 0.5f).OnComplete([&] { chained = second.Start(s, 2.0f, 1.0f); });
    s.Update(0.5f, 0.5f);
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_TRUE(chained.IsActive());
    EXPECT_TRUE(second.writes.empty());
    s.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(second.value, 1.0f);
}

TEST(TweenService, StoppingFromInsideASetterTakesEffectAtOnce) {
    TweenService s;
    Probe self, later;
    Tween selfTween, laterTween;
    // Stops itself on its first write, and a transition later in the list before it is reached.
    selfTween = s.To<float>([] { return 0.0f; },
                            [&](const float& v) {
                                self.writes.push_back(v);
                                selfTween.Stop();
                                laterTween.Stop();
                            },
                            1.0f, 1.0f)
                    .OnComplete(self.Counter());
    laterTween = later.Start(s, 1.0f, 1.0f);
    s.Update(1.0f, 1.0f);  // the final update, where a completion would otherwise follow
    EXPECT_EQ(self.writes.size(), 1u);
    EXPECT_EQ(self.completions, 0);
    EXPECT_TRUE(later.writes.empty());
    EXPECT_EQ(s.Count(), 0);
}

TEST(TweenService, StopAllFromACompletionSparesNothingAndCountFollows) {
    TweenService s;
    Probe a, b, c;
    b.Start(s, 1.0f, 2.0f);
    a.Start(s, 1.0f, 0.5f).OnComplete([&] { s.StopAll(); });
    c.Start(s, 1.0f, 2.0f).SetClock(TweenClock::Real);
    EXPECT_EQ(s.Count(), 3);
    s.Update(0.5f, 0.5f);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(c.writes.empty());  // later in the list, stopped before its turn
    EXPECT_EQ(b.writes.size(), 1u);
    EXPECT_EQ(b.completions + c.completions, 0);
}

TEST(TweenService, DefaultEaseAppliesWhenNoneIsSet) {
    TweenService s;
    EXPECT_EQ(s.DefaultEase(), Ease::OutQuad);
    Probe quad, linear;
    s.To(quad.Getter(), quad.Setter(), 1.0f, 1.0f);
    s.DefaultEase(Ease::Linear);
    s.To(linear.Getter(), linear.Setter(), 1.0f, 1.0f);
    s.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(quad.value, 0.75f);
    EXPECT_FLOAT_EQ(linear.value, 0.5f);
}

TEST(TweenService, CurveAsEaseIsStretchedOverTheDuration) {
    TweenService s;
    // Authored over 0..2: rises to 1 at its middle and falls back, like a punch.
    engine::AnimationCurve punch(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    Probe p;
    p.value = 10.0f;
    p.Start(s, 20.0f, 4.0f).SetEase(punch);
    s.Update(2.0f, 2.0f);
    EXPECT_FLOAT_EQ(p.value, 20.0f);
    s.Update(2.0f, 2.0f);
    EXPECT_FLOAT_EQ(p.value, 10.0f);  // the curve ends at 0, so the last write is the start
    EXPECT_EQ(p.completions, 1);
}

// Runs a linear transition from start to end; returns the value written halfway and the last one.
template <class T>
std::pair<T, T> HalfwayAndLast(const T& start, const T& end) {
    TweenService s;
    T value = start;
    s.To<T>([&] { return value; }, [&](const T& v) { value = v; }, end, 1.0f).SetEase(Ease::Linear);
    s.Update(0.5f, 0.5f);
    const T half = value;
    s.Update(0.5f, 0.5f);
    return {half, value};
}

TEST(TweenService, VectorsAndColorsMoveComponentwiseAndAnglesAreNotWrapped) {
    using engine::Color;
    using engine::Vector2;
    using engine::Vector3;
    using engine::Vector4;
    // Euler angles past 360 stay as written: a turn from 350 to 370 passes 360, not 0.
    const auto euler = HalfwayAndLast(Vector3(0.0f, 350.0f, 0.0f), Vector3(10.0f, 370.0f, -30.0f));
    EXPECT_EQ(euler.first, Vector3(5.0f, 360.0f, -15.0f));
    EXPECT_EQ(euler.second, Vector3(10.0f, 370.0f, -30.0f));
    const auto color = HalfwayAndLast(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(color.first, Color(0.5f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(color.second, Color(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(HalfwayAndLast(Vector2(0.0f, 4.0f), Vector2(2.0f, 0.0f)).first, Vector2(1.0f, 2.0f));
    EXPECT_EQ(HalfwayAndLast(Vector4(0.0f, 0.0f, 0.0f, 8.0f), Vector4(2.0f, 4.0f, 6.0f, 0.0f)).first,
              Vector4(1.0f, 2.0f, 3.0f, 4.0f));
}

// Float transitions sharing an ease step together; nothing about that grouping may show. Each entry
// below must write exactly its own eased value, in the order the transitions were started, whatever
// stands next to it in the list.
TEST(TweenService, MixedListWritesEachTransitionsOwnEaseInStartOrder) {
    enum class Extra { None, Delay, Curve, Vector, RealClock };
    struct Case {
        Ease ease;
        Extra extra;
    };
    const Case cases[] = {
        {Ease::OutQuad, Extra::None},   {Ease::OutQuad, Extra::None},        {Ease::Linear, Extra::None},
        {Ease::InBack, Extra::None},    {Ease::InBack, Extra::Delay},        {Ease::InBack, Extra::None},
        {Ease::OutQuad, Extra::Curve},  {Ease::OutQuad, Extra::None},        {Ease::InOutSine, Extra::Vector},
        {Ease::InOutSine, Extra::None}, {Ease::InOutSine, Extra::RealClock}, {Ease::OutBounce, Extra::None},
    };
    constexpr int n = static_cast<int>(std::size(cases));
    TweenService s;
    std::vector<int> order;
    std::vector<float> values(n, 0.0f);
    engine::Vector3 vector;
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        Tween t = c.extra == Extra::Vector ? s.To<engine::Vector3>([] { return engine::Vector3(); },
                                                                   [&, i](const engine::Vector3& v) {
                                                                       order.push_back(i);
                                                                       vector = v;
                                                                   },
                                                                   engine::Vector3(1.0f, 2.0f, 3.0f), 1.0f)
                                           : s.To<float>([] { return 0.0f; },
                                                         [&, i](const float& v) {
                                                             order.push_back(i);
                                                             values[i] = v;
                                                         },
                                                         1.0f, 1.0f);
        t.SetEase(c.ease);
        if (c.extra == Extra::Delay) t.SetDelay(0.25f);
        if (c.extra == Extra::Curve) t.SetEase([](float k) { return k * 0.5f; });
        if (c.extra == Extra::RealClock) t.SetClock(TweenClock::Real);
    }
    std::vector<int> everyone(n);
    for (int i = 0; i < n; ++i) everyone[i] = i;
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        order.clear();
        s.Update(0.25f, 0.125f);
        EXPECT_EQ(order, everyone);
        for (int i = 0; i < n; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(i);
            const float t = c.extra == Extra::Delay       ? 0.25f * static_cast<float>(frame - 1)
                            : c.extra == Extra::RealClock ? 0.125f * static_cast<float>(frame)
                                                          : 0.25f * static_cast<float>(frame);
            const float k = c.extra == Extra::Curve ? t * 0.5f : engine::EaseEvaluate(c.ease, t);
            if (c.extra == Extra::Vector)
                EXPECT_EQ(vector, engine::Vector3(1.0f, 2.0f, 3.0f) * k);
            else
                EXPECT_EQ(values[i], k);
        }
    }
}

// A setter may change transitions that come after it in the list: they step as they now stand,
// not as they stood when the update began.
TEST(TweenService, ChangesFromASetterReachLaterTransitionsWithinTheSameUpdate) {
    TweenService s;
    Probe stopped, relinked, reeased, untouched;
    Tween stoppedTween, relinkedTween, reeasedTween;
    int firstWrites = 0;
    s.To<float>([] { return 0.0f; },
                [&](const float&) {
                    if (++firstWrites != 2) return;
                    stoppedTween.Stop();
                    relinkedTween.SetLink([] { return false; });
                    reeasedTween.SetEase(Ease::Linear);
                },
                1.0f, 4.0f);
    stoppedTween = stopped.Start(s, 1.0f, 4.0f, Ease::OutQuad);
    relinkedTween = relinked.Start(s, 1.0f, 4.0f, Ease::OutQuad);
    reeasedTween = reeased.Start(s, 1.0f, 4.0f, Ease::OutQuad);
    untouched.Start(s, 1.0f, 4.0f, Ease::OutQuad);
    s.Update(1.0f, 1.0f);
    s.Update(1.0f, 1.0f);  // the first transition's second write changes the others
    EXPECT_EQ(stopped.writes.size(), 1u);
    EXPECT_EQ(relinked.writes.size(), 1u);
    EXPECT_FALSE(relinkedTween.IsActive());
    EXPECT_EQ(reeased.writes, (std::vector<float>{engine::EaseEvaluate(Ease::OutQuad, 0.25f), 0.5f}));
    EXPECT_EQ(untouched.writes, (std::vector<float>{engine::EaseEvaluate(Ease::OutQuad, 0.25f),
                                                    engine::EaseEvaluate(Ease::OutQuad, 0.5f)}));
    EXPECT_EQ(stopped.completions + relinked.completions, 0);
}

// Slots are reused once a transition is over; nothing of the old one may carry into the new one.
TEST(TweenService, AReusedSlotKeepsNothingOfItsLastTransition) {
    TweenService s;
    int oldLinkChecks = 0, oldCompletions = 0;
    Probe old;
    old.Start(s, 5.0f, 0.5f)
        .SetEase([](float k) { return k * k * k; })
        .SetClock(TweenClock::Real)
        .SetDelay(0.25f)
        .SetLink([&] { return ++oldLinkChecks > 0; })
        .OnComplete([&] { ++oldCompletions; });
    Probe member;
    s.NewSequence().Append(member.Start(s, 1.0f, 0.25f)).AppendInterval(0.25f);
    for (int i = 0; i < 4; ++i) s.Update(0.25f, 0.25f);
    ASSERT_EQ(s.Count(), 0);
    const int linkChecks = oldLinkChecks;

    // Three new transitions take the three freed slots: plain ones with the service's defaults.
    Probe fresh[3];
    for (Probe& p : fresh) s.To(p.Getter(), p.Setter(), 1.0f, 1.0f);
    s.Update(0.5f, 0.0f);  // game time moves, real time does not
    for (Probe& p : fresh) EXPECT_EQ(p.writes, std::vector<float>{engine::EaseEvaluate(Ease::OutQuad, 0.5f)});
    EXPECT_EQ(oldLinkChecks, linkChecks);
    EXPECT_EQ(oldCompletions, 1);
    EXPECT_EQ(s.Count(), 3);
}

// Storage grows while a setter runs; the transition whose setter is running must not move under it
// (the sanitizer build reports a setter called out of moved storage).
TEST(TweenService, SetterStartingManyTransitionsKeepsRunningItself) {
    TweenService s;
    Probe self;
    std::vector<Probe> started(1000);
    bool once = false;
    s.To<float>([] { return 0.0f; },
                [&](const float& v) {
                    if (!once) {
                        once = true;
                        for (Probe& p : started) p.Start(s, 1.0f, 1.0f);
                    }
                    self.writes.push_back(v);
                },
                1.0f, 1.0f)
        .SetEase(Ease::Linear);
    s.Update(0.25f, 0.25f);
    EXPECT_EQ(s.Count(), 1001);
    EXPECT_TRUE(started.back().writes.empty());
    s.Update(0.25f, 0.25f);
    EXPECT_EQ(self.writes, (std::vector<float>{0.25f, 0.5f}));
    for (const Probe& p : started) ASSERT_EQ(p.writes, std::vector<float>{0.25f});
}

}  // namespace
