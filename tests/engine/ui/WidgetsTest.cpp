// Widgets: image fill clamping and radial coverage, slider clamps and its fill / handle anchors,
// canvas-group alpha through nested groups, label measurement, world-label projection, the screen,
// and UI types read from a scene file with a click bound to a method.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UIFixture.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/WorldText.h"
#include "support/TempAssets.h"

namespace engine {
namespace {

using test::UIFixture;

TEST(UIImage, FillAmountIsAlwaysWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float written, read;
    };
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.7f, 1}, {nan, 0}, {1e30f, 1}};
    RegisterUITypes();
    const FieldInfo* field = TypeRegistry::Get().Find("Image")->FindField("fillAmount");
    ASSERT_TRUE(field);
    for (const Case& c : cases) {
        Image image;
        image.fillAmount(c.written);
        EXPECT_EQ(image.fillAmount(), c.read) << "set " << c.written;
        // A data file writes the stored field itself; reading still clamps.
        *static_cast<float*>(field->address(&image)) = c.written;
        EXPECT_EQ(image.fillAmount(), c.read) << "loaded " << c.written;
    }
}

TEST(UIImage, RadialFillCoversTheSweptQuarters) {
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vector2 covered, notCovered;  // normalised points in the rect
    };
    const Case cases[] = {
        {0, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},   // from the bottom towards the left
        {0, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},  // from the bottom towards the right
        {2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},   // from the top towards the right
        {1, true, 0.5f, {0.4f, 0.1f}, {0.4f, 0.9f}},        // right half-turn through the bottom
        {3, true, 0.75f, {0.9f, 0.4f}, {0.1f, 0.4f}},       // all but the bottom-left quarter
    };
    for (const Case& c : cases) {
        Image image;
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Radial360;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount(c.amount);
        EXPECT_TRUE(image.RadialCovers(c.covered.x, c.covered.y)) << "origin " << c.origin;
        EXPECT_FALSE(image.RadialCovers(c.notCovered.x, c.notCovered.y)) << "origin " << c.origin;
    }
}

TEST(UISlider, ValueStaysInRangeAndDrivesFillAndHandle) {
    struct Case {
        SliderDirection direction;
        bool wholeNumbers;
        float written, read;
        Vector2 fillMin, fillMax, handleMin;
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, false, 4, 4, {0, 0}, {0.4f, 1}, {0.4f, 0}},
        {SliderDirection::LeftToRight, false, 15, 10, {0, 0}, {1, 1}, {1, 0}},
        {SliderDirection::LeftToRight, false, -3, 0, {0, 0}, {0, 1}, {0, 0}},
        {SliderDirection::LeftToRight, true, 4.6f, 5, {0, 0}, {0.5f, 1}, {0.5f, 0}},
        {SliderDirection::RightToLeft, false, 4, 4, {0.6f, 0}, {1, 1}, {0.6f, 0}},
        {SliderDirection::BottomToTop, false, 2, 2, {0, 0}, {1, 0.2f}, {0, 0.2f}},
        {SliderDirection::TopToBottom, false, 2, 2, {0, 0.8f}, {1, 1}, {0, 0.8f}},
    };
    for (const Case& c : cases) {
        UIFixture f;
        RectTransform* rt = f.Element("Slider", {});
        RectTransform* fill = f.Element("Fill", {}, rt);
        RectTransform* handle = f.Element("Handle", {}, rt);
        auto* slider = rt->gameObject()->AddComponent<Slider>();
        slider->maxValue = 10;
        slider->direction = c.direction;
        slider->wholeNumbers = c.wholeNumbers;
        slider->fillRect = fill;
        slider->handleRect = handle;
        int changes = 0;
        slider->onValueChanged.AddListener([&] { ++changes; });
        slider->value(c.written);
        slider->value(c.written);
        EXPECT_FLOAT_EQ(slider->value(), c.read) << c.written;
        EXPECT_EQ(changes, c.read != 0 ? 1 : 0) << "raised once per change";
        auto near = [](Vector2 a, Vector2 b) {
            return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f;
        };
        EXPECT_TRUE(near(fill->anchorMin(), c.fillMin)) << c.written << " direction " << int(c.direction);
        EXPECT_TRUE(near(fill->anchorMax(), c.fillMax)) << c.written << " direction " << int(c.direction);
        EXPECT_TRUE(near(handle->anchorMin(), c.handleMin)) << c.written << " direction " << int(c.direction);
    }
}

TEST(UISlider, RangeEditsAndPointerPressesKeepTheValueInside) {
    UIFixture f;
    RectTransform* rt = f.Element("Slider", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 40}});
    rt->gameObject()->AddComponent<Image>();  // the background takes the press
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->value(0.8f);
    slider->maxValue = 0.5f;
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "a narrowed range clamps on reading";
    slider->maxValue = 1;
    f.ui->SetPointer(f.ScreenOf({100, 0}), true);  // three quarters along
    f.Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    f.ui->SetPointer(f.ScreenOf({-900, 0}), true);  // dragged far past the start
    f.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST(UICanvasGroup, AlphaMultipliesThroughNestedGroups) {
    struct Case {
        const char* name;
        float outer, inner;
        bool innerIgnoresParents, innerEnabled;
        float expected;
    };
    const Case cases[] = {
        {"nested halves", 0.5f, 0.5f, false, true, 0.25f},
        {"inner ignores its parents", 0.5f, 0.4f, true, true, 0.4f},
        {"a disabled group counts for nothing", 0.5f, 0.1f, false, false, 0.5f},
        {"alpha above one clamps", 1.5f, 0.5f, false, true, 0.5f},
        {"zero hides everything", 0, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        UIFixture f;
        RectTransform* outer = f.Element("Outer", {});
        RectTransform* inner = f.Element("Inner", {}, outer);
        RectTransform* leaf = f.Element("Leaf", {}, inner);
        outer->gameObject()->AddComponent<CanvasGroup>()->alpha = c.outer;
        auto* g = inner->gameObject()->AddComponent<CanvasGroup>();
        g->alpha = c.inner;
        g->ignoreParentGroups = c.innerIgnoresParents;
        g->enabled(c.innerEnabled);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf->gameObject()), c.expected) << c.name;
    }
}

TEST(UIText, MeasuredWidthGrowsWithTheText) {
    UIFixture f;
    auto* label = f.Element("Label", {})->gameObject()->AddComponent<Text>();
    label->fontSize = 36;
    float previous = 0;
    for (const char* s : {"", "1", "12", "12,345", "12,345,678"}) {
        label->text = s;
        float w = label->preferredWidth();
        if (*s)
            EXPECT_GT(w, previous) << s;
        else
            EXPECT_EQ(w, 0);
        previous = w;
    }
    label->fontSize = 72;
    EXPECT_NEAR(label->preferredWidth(), 2 * previous, 0.02f * previous) << "width scales with the size";
    label->text = "a\nlonger line";
    float twoLines = label->preferredHeight();
    label->text = "longer line";
    EXPECT_NEAR(label->preferredHeight() * 2, twoLines, 1.0f);

    Font* font = UIFont::Default();
    ASSERT_TRUE(font);
    if (font->HasGlyph(U'减')) {
        label->text = "减速";
        float cjk = label->preferredWidth();
        label->text = "减速减速";
        EXPECT_NEAR(label->preferredWidth(), 2 * cjk, 1.0f) << "CJK glyphs come from the fallback face";
    }
}

TEST(UIWorldText, ProjectsToThePixelAndShrinksWithDistance) {
    World world;
    GameObject* go = world.CreateGameObject("Label");
    auto* label = go->AddComponent<WorldText>();
    label->fontSize = 1;
    Matrix4x4 view = Matrix4x4::LookAt({0, 0, -10}, {0, 0, 0}, Vector3::up());
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 0.3f, 100);
    const float emAt10 = 100.0f / (2 * 10 * std::tan(30 * Mathf::Deg2Rad));
    struct Case {
        Vector3 position;
        bool visible;
        Vector2 pixel;
        float size;
    };
    const Case cases[] = {
        {{0, 0, 0}, true, {50, 50}, emAt10},
        {{0, 0, 10}, true, {50, 50}, emAt10 / 2},
        {{2, 0, 0}, true, {50 + 2 * emAt10, 50}, emAt10},  // +x is to the right
        {{0, 0, -20}, false, {}, 0},                       // behind the camera
    };
    for (const Case& c : cases) {
        go->transform().position(c.position);
        Vector2 pixel;
        float size = 0;
        ASSERT_EQ(label->Project(view, proj, {100, 100}, pixel, size), c.visible) << c.position.z;
        if (!c.visible) continue;
        EXPECT_NEAR(pixel.x, c.pixel.x, 0.05f) << c.position.x;
        EXPECT_NEAR(pixel.y, c.pixel.y, 0.05f);
        EXPECT_NEAR(size, c.size, 0.05f) << c.position.z;
    }
}

TEST(UIScreen, OrientationAndSafeArea) {
    Screen::SetSize(1080, 2280);
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2280)) << "a desktop window is all safe";
    Screen::SetSafeArea(Rect(0, 0, 1080, 2200));
    Screen::SetSize(2280, 1080);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2200)) << "a simulated area stays until cleared";
    Screen::SetSize(500, 500);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft) << "square counts as landscape";
    Screen::ClearSafeArea();
    Screen::SetSize(-3, 10);
    EXPECT_EQ(Screen::width(), 0);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 0, 10));
}

TEST(UITypes, SceneFileBuildsAWorkingCanvas) {
    test::TempAssets assets;
    auto file = assets.Write("scenes/ui.json", R"({"objects": [
      {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 1}],
       "children": [
        {"name": "Bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -10], "sizeDelta": [-20, 30]},
          {"type": "Image", "imageType": "Filled", "fillAmount": 2.5}]},
        {"name": "Slider", "components": [{"type": "RectTransform"},
          {"type": "Slider", "fillRect": "Screen/Slider/Fill", "value": 0.2}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
        {"name": "Button", "position": [0, -400, 0], "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [200, 100]},
          {"type": "Image", "color": "#FF8000", "raycastTarget": true},
          {"type": "Button", "onClick": [{"target": "Screen/Slider", "component": "Slider",
                                           "method": "SetValue", "arg": 0.75}]}]}]}]})");
    UIFixture f;
    LoadSceneFile(f.world, file);
    f.world.RunPendingStarts();
    f.Frame();
    GameObject* canvas = f.world.Find("Screen");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->matchWidthOrHeight, 1);
    Transform* bar = canvas->transform().Find("Bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->gameObject()->GetComponent<Image>()->fillAmount(), 1);
    Rect r = bar->gameObject()->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(r.yMax(), 960 - 10, 1e-3f);
    EXPECT_NEAR(r.width, 1060, 1e-3f);
    Transform* button = canvas->transform().Find("Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->localPosition().y, 300) << "the anchored position from data wins over the position";
    EXPECT_EQ(button->gameObject()->GetComponent<Image>()->color, Color(1, 128 / 255.0f, 0, 1));
    auto* slider = canvas->transform().Find("Slider")->gameObject()->GetComponent<Slider>();
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.2f, 1e-6f);
    f.Tap(f.ScreenOf({0, 300}));
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

}  // namespace
}  // namespace engine
