// Floating numbers and scene anchors: the label, the steps on real time, spawning at a full 3D
// point, anchors that follow a moving camera, points behind the camera hidden, a lost target.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenPosition.h"
#include "tween/TweenScale.h"
#include "ui/ScreenRig.h"
#include "ui/UIHudArea.h"
#include "ui/UIHudItem.h"
#include "ui/UISceneAnchor.h"

using namespace engine;
using namespace cuff;

namespace {

// Two fixtures place UI over world points and compare it with CanvasOf, the rig's own projection
// of the same point. Hud spawns numbers through UIHudArea::Add from a template registered for a
// kind, and Run steps them until the area has no children left. AnchorCase has one anchor follow a
// target; the anchor takes its place during a frame, so its tests call Frame after a camera move
// before they read At.
constexpr float kDt = 0.05f;

struct Hud : uitest::ScreenRig {
    UIHudArea* area = nullptr;
    GameObject* holder = nullptr;  // template: an anchored holder with the item below it

    // A step's time is spent on the way to the next pose, so the default runs 0.2 s from pose 0 to
    // pose 1, then 0.5 s to pose 2. Alpha is 0 at pose 0 and 1 from pose 1 on.
    explicit Hud(std::vector<float> times = {0.2f, 0.5f, 9}) {
        holder = Template("Number");
        holder->AddComponent<UISceneAnchor>();
        GameObject* item = Template("Item", holder);
        auto* hud = item->AddComponent<UIHudItem>();
        hud->text = item->AddComponent<Text>();
        for (size_t i = 0; i < times.size(); ++i)
            hud->stepInfos.push_back(
                {i == 0 ? 0.0f : 1.0f, 1.0f, {0, 50.0f * float(i)}, Ease::Linear, times[i]});
        item->AddComponent<TweenAlpha>();
        item->AddComponent<TweenScale>()->z = false;
        auto* move = item->AddComponent<TweenPosition>();
        move->relative = true;
        move->z = false;
        area = Widget<UIHudArea>("AreaHud", {0, 0}, {1080, 1920});
        area->prefabInfos.push_back({HudNumberType::AddPoint, holder});
    }
    void Run(float seconds) {
        // Rounds to the nearest frame count, since 0.45f / 0.05f may land just under 9 and would
        // be cut to 8.
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) Frame(kDt);
    }
    int Numbers() const { return int(area->transform().childCount()); }
};

TEST(HudNumber, TheLabelIsPlusAndPlainDigits) {
    Hud h;
    // The plus is a fixed prefix, so -5 reads "+ -5", and 1234 gets no thousands separator.
    for (auto [value, label] :
         std::vector<std::pair<int, std::string>>{{1234, "+ 1234"}, {-5, "+ -5"}, {0, "+ 0"}}) {
        UIHudItem* item = h.area->Add(value, {0, 0, 10}, HudNumberType::AddPoint);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text->text, label);
    }
}

TEST(HudNumber, StepsRunOnRealTimeAndTheNumberIsGoneAfterTheirSum) {
    Hud h;
    h.world.time().timeScale = 0;  // a paused game does not hold the number
    UIHudItem* item = h.area->Add(1, {0, 0, 10}, HudNumberType::AddPoint);
    ASSERT_TRUE(item);
    Text* label = item->text.get();
    // item goes away with the number, so the spawned root is copied into a Ref that can still be
    // asked after it is destroyed.
    Ref<GameObject> spawned = item->spawned;
    h.Run(0.2f);
    EXPECT_NEAR(label->color.a, 1, 0.02f) << "pose 1 reached after its 0.2 s";
    h.Run(0.45f);
    EXPECT_TRUE(spawned);
    h.Run(0.1f);
    EXPECT_FALSE(spawned) << "destroyed 0.7 s after it was spawned; the last pose's 9 s is never used";
    EXPECT_EQ(h.Numbers(), 0);
}

TEST(HudNumber, WithOneStepOrNoneTheNumberIsGoneAtOnce) {
    for (size_t steps : {0u, 1u}) {
        // Parentheses give a vector of that many times of 0.5 s. A single pose has no next one to
        // move to, so its 0.5 s does not delay removal.
        Hud h(std::vector<float>(steps, 0.5f));
        UIHudItem* item = h.area->Add(3, {0, 0, 10}, HudNumberType::AddPoint);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text->text, "+ 3");
        h.Frame(kDt);
        EXPECT_EQ(h.Numbers(), 0) << steps;
    }
}

TEST(HudNumber, SpawnsOverTheFull3DPointNotItsProjectionOntoZZero) {
    Hud h;
    h.camera->transform().position({0, 6, -10});
    h.camera->transform().rotation(Quaternion::Euler(20, 0, 0));
    const Vector3 far{2, 1, 40};
    UIHudItem* item = h.area->Add(1, far, HudNumberType::AddPoint);
    ASSERT_TRUE(item);
    Vector2 expected, atZeroZ;
    ASSERT_TRUE(h.CanvasOf(far, expected));
    ASSERT_TRUE(h.CanvasOf({2, 1, 0}, atZeroZ));
    Vector2 got = item->spawned->GetComponent<RectTransform>()->anchoredPosition();
    EXPECT_NEAR(got.x, expected.x, 0.5f);
    EXPECT_NEAR(got.y, expected.y, 0.5f);
    // Guards the test itself: were the two points close on screen, the checks above could not tell
    // them apart.
    EXPECT_GT((expected - atZeroZ).magnitude(), 100);
}

TEST(HudNumber, NothingIsSpawnedWithoutATemplateForTheKindOrBehindTheCameraUnanchored) {
    Hud h;
    h.area->prefabInfos.clear();
    EXPECT_FALSE(h.area->Add(1, {0, 0, 10}, HudNumberType::AddPoint));
    GameObject* plain = h.Template("Plain");
    auto* item = plain->AddComponent<UIHudItem>();
    item->stepInfos.push_back({});
    h.area->prefabInfos.push_back({HudNumberType::AddPoint, plain});
    EXPECT_FALSE(h.area->Add(1, {0, 0, -10}, HudNumberType::AddPoint)) << "behind the camera";
    // The same template in front of the camera does spawn, so the refusal above is due to the
    // point.
    EXPECT_TRUE(h.area->Add(1, {0, 0, 10}, HudNumberType::AddPoint));
}

struct AnchorCase : uitest::ScreenRig {
    UISceneAnchor* anchor = nullptr;
    GameObject* target = nullptr;
    AnchorCase() {
        world.BeginBatch();
        target = world.CreateGameObject("Target");
        target->transform().position({1, 0, 20});
        world.EndBatch();
        anchor = Widget<UISceneAnchor>("Anchored", {0, 0}, {100, 40});
        anchor->target = &target->transform();
        // The world offset moves the followed point to (1, 2, 20) before projection; the UI offset
        // is added in canvas units afterwards.
        anchor->sceneOffset = {0, 2, 0};
        anchor->uiOffset = {5, -5};
    }
    Vector2 At() const { return anchor->GetComponent<RectTransform>()->anchoredPosition(); }
};

TEST(SceneAnchor, FollowsItsTargetAsTheCameraMoves) {
    AnchorCase a;
    for (float z : {-10.0f, 0.0f, 10.0f, 15.0f}) {
        a.camera->transform().position({0, 3, z});
        a.Frame(kDt);
        Vector2 expected;
        ASSERT_TRUE(a.CanvasOf({1, 2, 20}, expected));
        EXPECT_NEAR(a.At().x, expected.x + 5, 0.5f) << z;
        EXPECT_NEAR(a.At().y, expected.y - 5, 0.5f) << z;
        EXPECT_EQ(a.anchor->transform().localScale(), Vector3(1, 1, 1));
    }
}

TEST(SceneAnchor, APointBehindTheCameraIsHiddenNotMirrored) {
    AnchorCase a;
    a.camera->transform().position({0, 3, 0});
    a.Frame(kDt);
    Vector2 before = a.At();
    // The target at z 20 is 10 behind a camera at 30; dividing by that negative depth would flip
    // the point through the screen centre.
    a.camera->transform().position({0, 3, 30});  // the target is now behind
    a.Frame(kDt);
    EXPECT_TRUE(a.anchor->hidden());
    EXPECT_EQ(a.anchor->transform().localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(a.At(), before) << "not moved to the mirror image";
    a.camera->transform().position({0, 3, 0});
    a.Frame(kDt);
    EXPECT_FALSE(a.anchor->hidden());
    EXPECT_EQ(a.anchor->transform().localScale(), Vector3(1, 1, 1));
}

TEST(SceneAnchor, ADestroyedTargetLeavesTheElementWhereItWas) {
    AnchorCase a;
    a.Frame(kDt);
    Vector2 last = a.At();
    a.world.Destroy(a.target);
    a.Frame(kDt);
    // An anchor still following the old point would shift with this move, so an unchanged place
    // shows it has let go.
    a.camera->transform().position({4, 3, 5});
    a.Frame(kDt);
    EXPECT_EQ(a.At(), last);
}

}  // namespace
