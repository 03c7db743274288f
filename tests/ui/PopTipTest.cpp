// Pop tips: pacing of the queue, the push along the poses, release at the leaving pose, stay time
// and removal from the middle, the labels, the pool, Clear and too few poses.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/Text.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenPosition.h"
#include "tween/TweenScale.h"
#include "ui/UIPopTip.h"
#include "ui/UIPopTipItem.h"
#include "ui/WidgetRig.h"

using namespace engine;
using namespace cuff;

namespace {

// Length of one simulated frame in seconds. Waits are run in whole frames of this length, so 0.5 s
// is ten frames, and changing it moves the frame in which a message appears.
constexpr float kDt = 0.05f;

// Builds a queue and the template widget it spawns from, wired in code, so tests can drive it
// frame by frame and read its lists directly. With addTime 0 a message appears in the first frame
// after it is added.
struct Tips {
    uitest::WidgetRig rig;
    UIPopTip* queue = nullptr;
    GameObject* tpl = nullptr;

    // Poses with offsets 0, 100, 200, ... along y, alphas 0, 1, 1, ..., stays as given.
    explicit Tips(std::vector<float> stays, float addTime = 0, float timeStep = 0.1f) {
        TweenSystem::Of(rig.world);
        tpl = rig.world.CreateTemplateObject("Tip");
        tpl->AddComponent<RectTransform>();
        auto* label = tpl->AddComponent<Text>();
        auto* item = tpl->AddComponent<UIPopTipItem>();
        item->text = label;
        tpl->AddComponent<TweenAlpha>();
        tpl->AddComponent<TweenScale>()->z = false;
        tpl->AddComponent<TweenPosition>()->z = false;
        queue = rig.Widget<UIPopTip>("Queue");
        queue->addTime = addTime;
        queue->timeStep = timeStep;
        queue->popTipItemPrefab = tpl;
        // One pose per stay: {0, 10, 10, 0} gives four poses at y 0, 100, 200 and 300, so a
        // widget's y tells which pose it has reached.
        for (size_t i = 0; i < stays.size(); ++i)
            queue->stepInfos.push_back({i == 0 ? 0.0f : 1.0f, 1.0f, {0, 100.0f * float(i)}, stays[i]});
    }
    // Adding 0.5 rounds to the nearest frame; truncation alone could turn 0.45 / 0.05 into 8
    // frames when the float quotient falls just under 9.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) rig.Frame(kDt);
    }
    // A snapshot of the shown widgets, oldest first. Later frames don't alter it, so a test can
    // keep it and compare it with the queue once widgets have left.
    std::vector<UIPopTipItem*> Active() const {
        std::vector<UIPopTipItem*> out;
        for (auto& r : queue->activeItems) out.push_back(r.get());
        return out;
    }
    // Counts shown and pooled widgets alike, as both stay children of the queue; reusing a pooled
    // one leaves the number unchanged.
    int Spawned() const { return int(queue->transform().childCount()); }
    static float Y(UIPopTipItem* i) { return i->GetComponent<RectTransform>()->anchoredPosition().y; }
    static std::string Label(UIPopTipItem* i) { return i->text->text; }
};

TEST(PopTip, MessagesAreShownOneAtATimeAddTimeApart) {
    Tips t({0, 10, 10, 0}, 0.5f);
    t.queue->AddPureText("a");
    t.queue->AddPureText("b");
    t.Run(0.45f);
    EXPECT_TRUE(t.queue->activeItems.empty());
    t.Run(0.05f);  // 0.5 s gathered
    ASSERT_EQ(t.Active().size(), 1u);
    EXPECT_EQ(Tips::Label(t.Active()[0]), "a");
    t.Run(0.45f);
    EXPECT_EQ(t.Active().size(), 1u);
    t.Run(0.05f);
    ASSERT_EQ(t.Active().size(), 2u);
    EXPECT_EQ(Tips::Label(t.Active()[1]), "b");
    // An idle queue gathers nothing: a later message still waits its addTime.
    t.Run(3);
    t.queue->AddPureText("c");
    // Five frames are too early for c; six more bring it to 0.55 s. The count is 2 before and
    // after, because four poses leave room for two, so the label is what proves that c arrived.
    t.Run(0.25f);
    EXPECT_EQ(t.Active().size(), 2u);
    t.Run(0.3f);
    ASSERT_EQ(t.Active().size(), 2u);
    EXPECT_EQ(Tips::Label(t.Active()[1]), "c");
    EXPECT_EQ(t.queue->idleItems.size(), 1u) << "c pushed a to the leaving pose";
}

TEST(PopTip, EachMessageStepsEveryShownOneAndTheOldestLeavesAtTheLastPose) {
    Tips t({0, 10, 10, 0});
    t.queue->AddPureText("1");
    t.Run(kDt);
    ASSERT_EQ(t.Active().size(), 1u);
    UIPopTipItem* first = t.Active()[0];
    // The frame that shows a message already puts it at pose 1; each later message adds one, so
    // the third brings it to 3, the last of four poses.
    EXPECT_EQ(first->step, 1);
    t.queue->AddPureText("2");
    t.Run(kDt);
    ASSERT_EQ(t.Active().size(), 2u);
    EXPECT_EQ(first->step, 2);
    t.queue->AddPureText("3");
    t.Run(kDt);
    // n - 2 = 2 shown; the first went to the pool and still finishes its move to pose 3.
    ASSERT_EQ(t.Active().size(), 2u);
    EXPECT_EQ(first->step, 3);
    EXPECT_FALSE(first->isActive);
    ASSERT_EQ(t.queue->idleItems.size(), 1u);
    EXPECT_EQ(t.queue->idleItems.front().get(), first);
    t.Run(0.3f);
    EXPECT_NEAR(Tips::Y(first), 300, 1);
    EXPECT_NEAR(Tips::Y(t.Active()[1]), 100, 1);
    // The pool serves the next message: no new widget.
    t.queue->AddPureText("4");
    t.Run(kDt);
    // Message 4 also pushes 2 to the last pose in this frame, yet the widget released earlier is
    // the one reused: three widgets have served four messages.
    EXPECT_EQ(t.Spawned(), 3);
    EXPECT_EQ(t.Active().back(), first);
    EXPECT_EQ(Tips::Label(first), "4");
}

TEST(PopTip, WithTwoPosesAMessageIsReleasedAsSoonAsShownYetStillMoves) {
    Tips t({0, 5});
    t.queue->AddPureText("x");
    t.Run(kDt);
    EXPECT_TRUE(t.queue->activeItems.empty());
    ASSERT_EQ(t.queue->idleItems.size(), 1u);
    UIPopTipItem* item = t.queue->idleItems.front().get();
    t.Run(0.3f);
    EXPECT_NEAR(Tips::Y(item), 100, 1);
    // Leaving through the last pose ends at full scale, unlike a widget whose stay runs out, which
    // shrinks to half.
    EXPECT_NEAR(item->transform().localScale().x, 1, 1e-3);
}

TEST(PopTip, AMessageThatRestsPastItsStayFadesToHalfScaleAndReturnsToThePool) {
    Tips t({0, 0.5f, 10, 0});
    t.queue->AddPureText("alone");
    t.Run(kDt);
    UIPopTipItem* item = t.Active().at(0);
    // With the frame above this makes 0.5 s since the message was added, and it is still up; two
    // more frames take it past its stay at pose 1.
    t.Run(0.45f);
    EXPECT_TRUE(item->isActive);
    t.Run(0.1f);
    EXPECT_FALSE(item->isActive);
    EXPECT_TRUE(t.queue->activeItems.empty());
    EXPECT_EQ(t.queue->idleItems.size(), 1u);
    t.Run(0.3f);
    EXPECT_NEAR(item->text->color.a, 0, 1e-3);
    EXPECT_NEAR(item->transform().localScale().x, 0.5f, 1e-3);
}

TEST(PopTip, AWidgetWhoseStayRunsOutLeavesFromTheMiddleOfTheQueue) {
    // Five poses: three shown at once; pose 2 has the shortest stay.
    Tips t({0, 10, 0.3f, 10, 0});
    for (const char* m : {"a", "b", "c"}) {
        t.queue->AddPureText(m);
        t.Run(kDt);
    }
    std::vector<UIPopTipItem*> shown = t.Active();
    ASSERT_EQ(shown.size(), 3u);  // a at pose 3, b at pose 2, c at pose 1
    // a passed through pose 2 in a single frame, well under the 0.3 s stay there, while b rests on
    // it for seven more frames and runs out.
    t.Run(0.35f);
    EXPECT_EQ(t.Active(), (std::vector<UIPopTipItem*>{shown[0], shown[2]}));
    EXPECT_EQ(t.queue->idleItems.back().get(), shown[1]);
    // The next message releases a at the leaving pose and takes b's widget from the pool.
    t.queue->AddPureText("d");
    t.Run(kDt);
    EXPECT_EQ(t.Active(), (std::vector<UIPopTipItem*>{shown[2], shown[1]}));
    EXPECT_EQ(Tips::Label(shown[1]), "d");
}

TEST(PopTip, LabelsByKindAndAReusedWidgetShowsTheNewKind) {
    Tips t({0, 10});  // two poses: every widget goes straight back to the pool
    struct Case {
        PopTipType type;
        PopTipPayload payload;
        std::string label;
    };
    // The fourth case reuses a widget that last read 7, so its empty label also shows that old
    // text is wiped and not left behind.
    const std::vector<Case> cases = {
        {PopTipType::Level, PopTipPayload().Set("level", 12), "LEVEL 12 STARTS"},
        {PopTipType::PureText, PopTipPayload().Set("text", "CAR!"), "CAR!"},
        {PopTipType::PureText, PopTipPayload().Set("text", 7), "7"},
        {PopTipType::Level, PopTipPayload().Set("text", "no level"), ""},
        {PopTipType::PureText, PopTipPayload().Set("text", ""), ""},
    };
    for (const Case& c : cases) {
        t.queue->Add(c.type, c.payload);
        t.Run(kDt);
        ASSERT_FALSE(t.queue->idleItems.empty());
        EXPECT_EQ(Tips::Label(t.queue->idleItems.back().get()), c.label);
    }
    EXPECT_EQ(t.Spawned(), 1);
}

TEST(PopTip, ClearDropsShownAndPendingButKeepsThePool) {
    Tips t({0, 10, 10, 0}, 0.1f);
    for (const char* m : {"a", "b", "c"}) t.queue->AddPureText(m);
    // a, b and c come at 0.1, 0.2 and 0.3 s; c moves a on to pose 3, the last.
    t.Run(0.3f);  // a pushed out to the pool, b and c shown
    ASSERT_EQ(t.Active().size(), 2u);
    ASSERT_EQ(t.queue->idleItems.size(), 1u);
    t.queue->AddPureText("pending");
    t.queue->Clear();
    // Ten addTimes pass, so the pending message would have appeared by now had Clear kept it.
    t.Run(1);
    EXPECT_TRUE(t.queue->activeItems.empty());
    EXPECT_EQ(t.Spawned(), 1) << "the shown widgets are gone, the pooled one stays";
    EXPECT_EQ(t.queue->idleItems.size(), 1u) << "a cleared widget never rejoins the pool";
    t.queue->AddPureText("again");
    t.Run(0.15f);
    EXPECT_EQ(t.Spawned(), 1);
    EXPECT_EQ(Tips::Label(t.Active().at(0)), "again");
}

TEST(PopTip, FadeOutAllSendsEveryShownMessageOutAndDropsPending) {
    // A stay of 600 s can't run out within the test, so it is FadeOutAll that takes the message
    // away.
    Tips t({0, 600, 0}, 0.1f);
    t.queue->AddPureText("hold");
    t.Run(0.15f);
    UIPopTipItem* item = t.Active().at(0);
    t.queue->AddPureText("later");
    t.queue->FadeOutAll();
    t.Run(0.5f);
    EXPECT_TRUE(t.queue->activeItems.empty());
    EXPECT_TRUE(t.queue->infos.empty());
    EXPECT_NEAR(item->text->color.a, 0, 1e-3);
}

TEST(PopTip, FewerThanTwoPosesDropMessagesWithOneWarning) {
    for (size_t poses : {0u, 1u}) {
        // Parentheses pick the count-and-value constructor: zero stays or one. Each pass has its
        // own queue and log capture, so one warning is expected per queue although two messages
        // are dropped.
        Tips t(std::vector<float>(poses, 1.0f));
        ScopedLogCapture log;
        t.queue->AddPureText("a");
        t.queue->AddPureText("b");
        t.Run(0.2f);
        EXPECT_EQ(t.Spawned(), 0);
        EXPECT_TRUE(t.queue->infos.empty());
        EXPECT_EQ(log.sink().Count("needs at least two poses"), 1u);
    }
}

}  // namespace
