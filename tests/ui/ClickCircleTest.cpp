// The click-circle area: the circle lands where the area was pressed (in the area's own space,
// wherever its pivot lies), its fade and scale restart on every press, and each press pulses.
#include <gtest/gtest.h>

#include "WidgetRig.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "ui/UIButton.h"
#include "ui/UIClickCircleArea.h"

using namespace engine;
using cuff::UIClickCircle;
using cuff::UIClickCircleArea;
using uitest::WidgetRig;

TEST(UIClickCircleArea, TheCircleLandsOnEachPressAndRestartsItsTweens) {
    // press and areaPosition are measured from the canvas centre, expected from the area's pivot.
    struct Case {
        const char* name;
        Vector2 areaPivot, areaPosition, areaSize;
        Vector2 press;     // canvas point
        Vector2 expected;  // circle's local position
    };
    // The expected position is the press minus the point where the pivot lies. In the second case
    // that is (100, 0) - (-400, -600) = (500, 600), in the third (0, 200) - (300, 500) = (-300,
    // -300). With a centred area the two spaces agree, so that case alone would not notice a
    // missing conversion.
    const Case cases[] = {
        {"centred area", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {200, -300}, {200, -300}},
        {"pivot at the bottom-left of an offset area",
         {0, 0},
         {-400, -600},
         {800, 1000},
         {100, 0},
         {500, 600}},
        {"pivot at the top-right", {1, 1}, {300, 500}, {600, 600}, {0, 200}, {-300, -300}},
    };
    for (const Case& c : cases) {
        WidgetRig r;
        r.world.BeginBatch();
        GameObject* areaGo = r.world.CreateGameObject("Area", &r.root->transform());
        auto* rt = areaGo->AddComponent<RectTransform>();
        rt->pivot(c.areaPivot);
        rt->sizeDelta(c.areaSize);
        rt->anchoredPosition(c.areaPosition);
        // Fully transparent, yet the area still has to receive the presses.
        areaGo->AddComponent<Image>()->color = Color(1, 1, 1, 0);
        GameObject* circleGo = r.world.CreateGameObject("Circle", &areaGo->transform());
        circleGo->AddComponent<RectTransform>()->sizeDelta({100, 100});
        auto* img = circleGo->AddComponent<Image>();
        // The circle lies over its parent area, so it must not catch the pointer; otherwise it
        // could take a press meant for the area.
        img->raycastTarget = false;
        auto* fade = circleGo->AddComponent<cuff::TweenAlpha>();
        // The fade runs from 1 to 0 and the growth from 0 to 1, both linear over one second, so
        // each value tells directly how long its tween has been running.
        fade->valueOut = 1;
        fade->valueIn = 0;
        fade->timeIn = 1;
        fade->easeIn = Ease::Linear;
        auto* grow = circleGo->AddComponent<cuff::TweenScale>();
        grow->valueOut = {0, 0, 1};
        grow->valueIn = {1, 1, 1};
        grow->timeIn = 1;
        grow->easeIn = Ease::Linear;
        auto* circle = circleGo->AddComponent<UIClickCircle>();
        circle->tweenAlpha = fade;
        circle->tweenScale = grow;
        auto* area = areaGo->AddComponent<UIClickCircleArea>();
        area->clickCircle = circle;
        r.world.EndBatch();
        r.world.RunPendingStarts();
        // Nothing above assigns rectTransform; the area has to have found its own by now.
        ASSERT_EQ(area->rectTransform.get(), rt) << c.name;

        // The point (-50, 50) lies inside all three areas and differs from each case's own press,
        // so a circle that stayed where it first landed would fail.
        r.Tap({-50, 50});  // a first press elsewhere, half a fade ago
        r.Frame(0.4f);
        r.Tap(c.press);
        Vector3 at = circleGo->transform().localPosition();
        EXPECT_NEAR(at.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 0.01f) << c.name;
        EXPECT_EQ(at.z, 0) << c.name;
        // Two 0.05 s frames since the second press: both tweens are 0.1 s in, not 0.6 s.
        EXPECT_NEAR(img->color.a, 0.9f, 0.01f) << c.name;
        EXPECT_NEAR(circleGo->transform().localScale().x, 0.1f, 0.01f) << c.name;
        // One pulse for each of the two presses, the restarting one included.
        EXPECT_EQ(r.HapticCount(), 2) << c.name;
        EXPECT_EQ(r.LastHaptic(), static_cast<int>(cuff::HapticKind::Selection)) << c.name;
    }
}

TEST(UIClickCircleArea, TheShippedCanvasShowsItsCircleUnderTheScreensOwnWidgets) {
    WidgetRig r;
    GameObject* tpl = Resources::LoadTemplate("ui/ClickCircleCanvas");
    ASSERT_TRUE(tpl);
    GameObject* go = Instantiate(tpl);
    ASSERT_TRUE(go);
    r.world.RunPendingStarts();
    auto* area = go->GetComponentInChildren<UIClickCircleArea>();
    // Checks both the area and its circle, since the next line dereferences them.
    ASSERT_TRUE(area && area->clickCircle);
    GameObject* circle = area->clickCircle->gameObject();
    EXPECT_FALSE(circle->isTemplate()) << "references point into the copy";
    auto* img = circle->GetComponent<Image>();
    EXPECT_EQ(img->color.a, 0) << "hidden until pressed";
    r.Tap({300, 400});
    // The circle's local position equals the canvas point pressed, as in the centred case above.
    EXPECT_NEAR(circle->transform().localPosition().x, 300, 0.01f);
    EXPECT_NEAR(circle->transform().localPosition().y, 400, 0.01f);
    EXPECT_GT(img->color.a, 0.1f) << "shown, fading";
    // One second is enough for the shipped fade to finish.
    r.Frame(1);
    EXPECT_NEAR(img->color.a, 0, 1e-4f) << "faded out again";

    // The circles' canvas lies under the screen's own: a button there takes its press.
    auto* button = r.Widget<cuff::UIButton>("Button", {-200, -200});
    int clicks = 0;
    button->PointerClick.AddListener([&] { ++clicks; });
    r.Tap({-200, -200});
    EXPECT_EQ(clicks, 1);
    // The press on the button did not reach the area, which would have moved the circle to x =
    // -200.
    EXPECT_NEAR(circle->transform().localPosition().x, 300, 0.01f) << "the circle stayed";
}
