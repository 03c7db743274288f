// Rect layout: anchors / pivot / size against the canvas, the scaler at different window sizes,
// the RectTransform kept in step with the Transform, screen -> local points, and the horizontal
// layout group (alignment, padding, spacing, inactive children, immediate rebuild).
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

using test::ElementDesc;
using test::UIFixture;

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST(RectLayout, AnchorsPivotAndSizeAgainstTheCanvas) {
    // The canvas is 1080 x 1920 reference units, centred: x -540..540, y -960..960.
    struct Case {
        const char* name;
        ElementDesc d;
        Rect expected;  // canvas space
    };
    const Case cases[] = {
        {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {-50, -25, 100, 50}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {-530, -940, 100, 50}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {430, 890, 100, 50}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}},
         {-520, -950, 1040, 1900}},
        {"stretched across, bottom pivot",
         {{0, .5f}, {1, .5f}, {.5f, 0}, {0, 100}, {0, 80}},
         {-540, 100, 1080, 80}},
        {"top-left pivot at the centre",
         {{.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {200, 100}},
         {0, -100, 200, 100}},
        {"stretched up the right edge",
         {{1, 0}, {1, 1}, {1, .5f}, {-5, 0}, {60, -100}},
         {475, -910, 60, 1820}},
    };
    for (const Case& c : cases) {
        UIFixture f;
        RectTransform* rt = f.Element(c.name, c.d);
        ExpectRect(rt->canvasRect(), c.expected, c.name);
        // rect() is the same size, placed around the pivot.
        EXPECT_NEAR(rt->rect().x, -c.d.pivot.x * c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f) << c.name;
    }
}

TEST(RectLayout, WindowSizesOfOneShapeGiveTheSameReferenceLayout) {
    // A panel stretched over the bottom with a button in it, scaled parent included.
    auto build = [](UIFixture& f) {
        RectTransform* panel = f.Element("Panel", {{0, 0}, {1, 0}, {.5f, 0}, {0, 40}, {-100, 300}});
        RectTransform* button = f.Element("Button", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}}, panel);
        panel->transform().localScale({0.5f, 0.5f, 1});
        return button;
    };
    struct Case {
        int w, h;
        float match;
    };
    const Case cases[] = {{540, 960, 0}, {1080, 1920, 0}, {720, 1280, 1}, {1440, 2560, 0.5f}};
    Rect reference;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        UIFixture f(c.w, c.h);
        f.canvas->matchWidthOrHeight = c.match;
        RectTransform* button = build(f);
        f.Frame();
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(f.canvas->scaleFactor(), float(c.w) / 1080.0f, 1e-5f) << what;
        EXPECT_NEAR(f.canvas->size().x, 1080, 1e-2f) << what;
        EXPECT_NEAR(f.canvas->size().y, 1920, 1e-2f) << what;
        Rect r = button->canvasRect();
        if (i == 0)
            reference = r;
        else
            ExpectRect(r, reference, what);
        // The same canvas point is the same fraction of every window.
        Vector2 centre = f.ScreenOf(r.center());
        EXPECT_TRUE(button->ContainsScreenPoint(centre)) << what;
        EXPECT_NEAR(centre.x / float(c.w), (r.center().x + 540) / 1080, 1e-5f) << what;
    }
    // Panel: x -490..490 and y -920..-620 before its scale of 0.5 about its bottom-centre pivot
    // (at y = -920); the button's top-right corner sits 20 units in from the panel's.
    ExpectRect(reference, Rect(245 - 10 - 100, -920 + 150 - 10 - 40, 100, 40), "button");
}

TEST(RectLayout, ScalerMatchesWidthOrHeightOnOtherShapes) {
    struct Case {
        int w, h;
        float match;
        Vector2 canvasSize;
    };
    const Case cases[] = {
        {1080, 2400, 0, {1080, 2400}},  // a taller phone, width matched: more room up and down
        {1200, 1920, 1, {1200, 1920}},  // a wider screen, height matched: more room across
        {540, 1920, 0.5f, {540 / 0.70710677f, 1920 / 0.70710677f}},  // half way on a log scale
    };
    for (const Case& c : cases) {
        UIFixture f(c.w, c.h);
        f.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(f.canvas->size().x, c.canvasSize.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.canvas->size().y, c.canvasSize.y, 0.05f) << c.w << "x" << c.h;
    }
    UIFixture f(400, 300);
    f.canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    f.canvas->constantScaleFactor = 2;
    EXPECT_EQ(f.canvas->size(), Vector2(200, 150));
}

TEST(RectLayout, ExpandKeepsTheWholeReferenceAreaOnScreenAndShrinkCoversIt) {
    struct Case {
        int w, h;
        CanvasScreenMatch mode;
        Vector2 canvasSize;
    };
    const Case cases[] = {
        {540, 960, CanvasScreenMatch::Expand, {1080, 1920}},    // the reference shape: as designed
        {768, 1024, CanvasScreenMatch::Expand, {1440, 1920}},   // 3:4: all of the height, more across
        {1200, 700, CanvasScreenMatch::Expand, {1920 * 1200 / 700.0f, 1920}},  // landscape: the height
        {540, 1200, CanvasScreenMatch::Expand, {1080, 2400}},   // taller: all of the width
        {768, 1024, CanvasScreenMatch::Shrink, {1080, 1440}},   // covers: the width only
    };
    for (const Case& c : cases) {
        UIFixture f(c.w, c.h);
        f.canvas->screenMatchMode = c.mode;
        EXPECT_NEAR(f.canvas->size().x, c.canvasSize.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.canvas->size().y, c.canvasSize.y, 0.5f) << c.w << "x" << c.h;
        if (c.mode == CanvasScreenMatch::Expand) {
            EXPECT_GE(f.canvas->size().x + 0.5f, 1080) << "the reference width fits";
            EXPECT_GE(f.canvas->size().y + 0.5f, 1920) << "the reference height fits";
        }
    }
}

TEST(RectLayout, TransformAndAnchoredPositionStayInStep) {
    UIFixture f;
    RectTransform* parent = f.Element("Parent", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    RectTransform* child = f.Element("Child", {{1, 1}, {1, 1}, {.5f, .5f}, {-50, -30}, {20, 20}}, parent);
    // The Transform holds the pivot relative to the parent's pivot (the parent's bottom-left here).
    EXPECT_EQ(child->transform().localPosition(), Vector3(350, 170, 0));

    // Other code moving the Transform (a click-circle following the pointer) moves the element.
    child->transform().localPosition({10, 20, 5});
    EXPECT_EQ(child->anchoredPosition(), Vector2(10 - 400, 20 - 200));
    f.Frame();
    EXPECT_EQ(child->transform().localPosition(), Vector3(10, 20, 5))
        << "the layout pass keeps the move and z";

    // The parent growing moves the child with its anchor; the anchored position is kept.
    child->anchoredPosition({-50, -30});
    parent->sizeDelta({600, 200});
    f.Frame();
    EXPECT_EQ(child->anchoredPosition(), Vector2(-50, -30));
    EXPECT_EQ(child->transform().localPosition(), Vector3(550, 170, 5));
    ExpectRect(child->canvasRect(), Rect(-540 + 100 + 540, -960 + 100 + 160, 20, 20),
               "child after the resize");

    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 70);
    EXPECT_FLOAT_EQ(child->rect().width, 70);
    RectTransform* stretched = f.Element("Stretched", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, parent);
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_FLOAT_EQ(stretched->rect().height, 50);
    EXPECT_FLOAT_EQ(stretched->sizeDelta().y, -150);
}

TEST(RectLayout, RectsKeptThroughALayoutPassFollowChangesAndNewParents) {
    UIFixture f;
    RectTransform* panel = f.Element("Panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200}});
    RectTransform* other = f.Element("Other", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {120, 50}});
    RectTransform* fill = f.Element("Fill", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, panel);
    RectTransform::BeginLayoutPass();
    EXPECT_FLOAT_EQ(fill->rect().width, 400);
    panel->sizeDelta({300, 200});
    EXPECT_FLOAT_EQ(fill->rect().width, 300) << "a change above reaches the rects kept below it";
    RectTransform::EndLayoutPass();
    fill->transform().SetParent(&other->transform(), false);
    EXPECT_FLOAT_EQ(fill->rect().width, 120) << "the new parent's rect, not the one last found";
    f.Frame();
    ExpectRect(fill->canvasRect(), Rect(-540, -960, 120, 50), "laid out in the new parent");
}

TEST(RectLayout, ScreenPointsToLocalPointsAtTheCentreAndCorners) {
    // Half-size window (scale 0.5); the element sits off-centre under a parent scaled by 2.
    UIFixture f(540, 960);
    RectTransform* parent = f.Element("Parent", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -200}, {10, 10}});
    parent->transform().localScale({2, 2, 1});
    RectTransform* rt =
        f.Element("Area", {{.5f, .5f}, {.5f, .5f}, {.25f, .5f}, {30, 40}, {200, 100}}, parent);
    Rect cr = rt->canvasRect();
    ExpectRect(cr, Rect(100 + 2 * (30 - 50), -200 + 2 * (40 - 50), 400, 200), "canvas rect");

    struct Case {
        const char* name;
        Vector2 canvasPoint;
        Vector2 local;  // relative to the pivot, unscaled units
    };
    const Case cases[] = {
        {"centre", cr.center(), {50, 0}},         {"bottom-left", cr.min(), {-50, -50}},
        {"top-right", cr.max(), {150, 50}},       {"top-left", {cr.xMin(), cr.yMax()}, {-50, 50}},
        {"pivot", {100 + 60, -200 + 80}, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 local;
        ASSERT_TRUE(rt->ScreenPointToLocalPoint(f.ScreenOf(c.canvasPoint), local)) << c.name;
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.name;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.name;
        EXPECT_NEAR(rt->LocalToCanvas(local).x, c.canvasPoint.x, 1e-3f) << c.name;
    }
    // The window centre is the canvas centre.
    Vector2 local;
    ASSERT_TRUE(f.root->ScreenPointToLocalPoint({270, 480}, local));
    EXPECT_EQ(local, Vector2(0, 0));

    parent->transform().localScale({0, 1, 1});
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({0, 0}, local)) << "a collapsed parent has no local points";
}

TEST(HorizontalLayout, PlacesActiveChildrenByAlignmentPaddingAndSpacing) {
    struct Case {
        TextAnchor alignment;
        float firstX;  // left edge of the first child, from the group's left
        float top;     // top edge of every child, from the group's bottom
    };
    // Group 500 x 100, padding 10/10/5/5, spacing 20, children 100 + 50 + 80 wide, 40 high.
    // Row width 100 + 50 + 80 + 2 * 20 = 270 of 480; column height 40 of 90.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 10, 95},
        {TextAnchor::MiddleCenter, 10 + 105, 95 - 25},
        {TextAnchor::LowerRight, 10 + 210, 45},
    };
    for (const Case& c : cases) {
        UIFixture f;
        RectTransform* group = f.Element("Group", {{.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {500, 100}});
        auto* layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->padding = {10, 10, 5, 5};
        layout->spacing = 20;
        layout->childAlignment = c.alignment;
        RectTransform* a = f.Element("A", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {100 - 500, 40 - 100}}, group);
        RectTransform* hidden = f.Element("Hidden", {}, group);
        hidden->gameObject()->SetActive(false);
        RectTransform* b = f.Element("B", {{.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {50, 40}}, group);
        RectTransform* c3 = f.Element("C", {{.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {80, 40}}, group);
        f.Frame();
        float x = c.firstX;
        for (RectTransform* child : {a, b, c3}) {
            std::string what =
                child->gameObject()->name() + " at alignment " + std::to_string(int(c.alignment));
            ExpectRect(child->canvasRect(), Rect(x, c.top - 40, child->rect().width, 40), what);
            x += child->rect().width + 20;
        }
        EXPECT_FLOAT_EQ(a->rect().width, 100) << "a stretched child keeps its size";
    }
}

TEST(HorizontalLayout, ImmediateRebuildAfterAChildIsScaled) {
    UIFixture f;
    RectTransform* group = f.Element("Group", {{.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {1000, 100}});
    auto* layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->childScaleWidth = true;
    RectTransform* a = f.Element("A", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}}, group);
    RectTransform* b = f.Element("B", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}}, group);
    f.Frame();
    EXPECT_NEAR(b->canvasRect().x, 100, 1e-3f);

    a->transform().localScale({2, 1, 1});
    EXPECT_NEAR(b->canvasRect().x, 100, 1e-3f) << "nothing moves until a rebuild";
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    EXPECT_NEAR(a->canvasRect().x, 0, 1e-3f) << "grown about its centre, inside its wider slot";
    EXPECT_NEAR(b->canvasRect().x, 200, 1e-3f);

    layout->childScaleWidth = false;
    layout->Rebuild();
    EXPECT_NEAR(b->canvasRect().x, 100, 1e-3f) << "unscaled slots";
    LayoutRebuilder::ForceRebuildLayoutImmediate(nullptr);  // a missing rect is fine
}

}  // namespace
}  // namespace engine
