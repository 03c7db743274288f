// UI drawing read back from an offscreen (EGL surfaceless) context: an image, a label, a canvas
// group's fade and a horizontal fill land where the layout puts them.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapeIcon.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace engine {
namespace {

using test::ElementDesc;
using test::UIFixture;

// 108 x 192 pixels: the 1080 x 1920 reference canvas at a scale of exactly 0.1.
constexpr int kWidth = 108, kHeight = 192;

// An offscreen context and its renderer for each test; a test skips where none can be made.
class UIRender : public ::testing::Test {
protected:
    struct Pixels {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
    };

    // False (the reason in error_) where no GL context can be made here.
    bool Open(int width, int height) {
        context_ = GraphicsContext::CreateOffscreen(width, height, &error_);
        if (!context_) return false;
        renderer_ = Renderer::Create(*context_, &error_);
        EXPECT_TRUE(renderer_) << error_;
        return renderer_ != nullptr;
    }
    // One frame of the fixture's UI over black.
    void DrawFrame(test::UIFixture& f) {
        CameraParams camera;
        camera.clearColor = Color::black();
        renderer_->BeginFrame(camera);
        f.Frame();
        renderer_->EndFrame();
    }
    Pixels ReadFrame() {
        Pixels p;
        EXPECT_TRUE(renderer_->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
};

TEST_F(UIRender, ImagesLabelsFadesAndFillsAppearWhereLaidOut) {
    if (!Open(kWidth, kHeight)) GTEST_SKIP() << "no GL context can be created here: " << error_;

    UIFixture f(kWidth, kHeight);
    f.ui->AttachRenderer(renderer_.get());
    auto image = [&](const char* name, Vector2 pos, Color color, RectTransform* parent = nullptr) {
        RectTransform* rt = f.Element(name, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, pos, {400, 400}}, parent);
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->color = color;
        return img;
    };
    image("Red", {-270, 600}, Color::red());  // pixels 7..47 x 136..176
    RectTransform* label = f.Element("Label", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {270, 600}, {500, 400}});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 300;
    text->alignment = TextAnchor::MiddleCenter;  // pixels 56..106 x 136..176
    RectTransform* faded = f.Element("Faded", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    image("White", {-270, -200}, Color::white(), faded);       // pixels 7..47 x 56..96
    Image* fill = image("Fill", {270, -200}, Color::green());  // pixels 61..101 x 56..96
    fill->type = ImageType::Filled;
    fill->fillAmount(0.5f);

    DrawFrame(f);

    auto expectNear = [&](int x, int y, Color c, const char* what) {
        Color p = renderer_->ReadPixel(x, y);
        EXPECT_NEAR(p.r, c.r, 0.02f) << what;
        EXPECT_NEAR(p.g, c.g, 0.02f) << what;
        EXPECT_NEAR(p.b, c.b, 0.02f) << what;
    };
    expectNear(27, 156, Color::red(), "image centre");
    expectNear(5, 156, Color::black(), "left of the image");
    expectNear(27, 76, Color(0.5f, 0.5f, 0.5f), "white image under a half-faded group");
    expectNear(65, 76, Color::green(), "filled half");
    expectNear(95, 76, Color::black(), "unfilled half");

    const auto [px, w, h] = ReadFrame();
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[size_t(y * w + x) * 4];
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;  // only the label is near white
            bool in = x >= 56 && x < 106 && y >= 136 && y < 176;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 30) << "the label's ink";
    EXPECT_EQ(outside, 0) << "ink outside the label's rect";

    // Headless again: no renderer, nothing drawn, input still works.
    f.ui->AttachRenderer(nullptr);
    f.Frame();
    EXPECT_EQ(f.ui->Raycast(f.ScreenOf({-270, 600}))->gameObject()->name(), "Red");
}

// The screen's drawn art: a rounded panel with a border, an icon painted from shapes and tinted,
// and a label with an outline, read back at 216 x 384 (a scale of 0.2).
TEST_F(UIRender, RoundedPanelsIconsAndOutlinedLabels) {
    if (!Open(216, 384)) GTEST_SKIP() << "no GL context can be created here: " << error_;

    UIFixture f(216, 384);
    f.ui->AttachRenderer(renderer_.get());
    // Pixels 14..94 x 272..352, corners of 20 px, a border of 4 px.
    RectTransform* panelRt =
        f.Element("Panel", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-270, 600}, {400, 400}});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    panel->color = Color::red();
    panel->cornerRadius = 100;
    panel->borderWidth = 20;
    panel->borderColor = Color::green();
    // Pixels 122..202 x 272..352: a ring, tinted blue.
    RectTransform* iconRt = f.Element("Icon", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {270, 600}, {400, 400}});
    auto* icon = iconRt->gameObject()->AddComponent<ShapeIcon>();
    ShapePrimitive ring;
    ring.kind = ShapeKind::Ring;
    ring.radius = 0.35f;
    ring.width = 0.2f;
    icon->shapes = {ring};
    icon->color = Color::blue();
    RectTransform* labelRt = f.Element("Label", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, -400}, {1000, 600}});
    auto* label = labelRt->gameObject()->AddComponent<Text>();
    label->text = "HH";
    label->fontSize = 400;
    label->alignment = TextAnchor::MiddleCenter;
    label->outlineWidth = 25;
    label->outlineColor = Color::red();

    DrawFrame(f);

    auto expectNear = [&](int x, int y, Color c, const char* what) {
        Color p = renderer_->ReadPixel(x, y);
        EXPECT_NEAR(p.r, c.r, 0.05f) << what;
        EXPECT_NEAR(p.g, c.g, 0.05f) << what;
        EXPECT_NEAR(p.b, c.b, 0.05f) << what;
    };
    expectNear(54, 312, Color::red(), "panel middle");
    expectNear(16, 312, Color::green(), "border at the left edge");
    expectNear(54, 350, Color::green(), "border at the top edge");
    expectNear(15, 273, Color::black(), "rounded off corner");
    expectNear(162, 312, Color::black(), "the ring's hole");
    expectNear(162 + 28, 312, Color::blue(), "the ring, tinted");
    expectNear(123, 273, Color::black(), "outside the ring");

    const auto [px, w, h] = ReadFrame();
    int fill = 0, outline = 0;
    for (int y = 0; y < h / 3; ++y)  // the label's third of the screen
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[size_t(y * w + x) * 4];
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++fill;
            if (p[0] > 220 && p[1] < 40 && p[2] < 40) ++outline;
        }
    EXPECT_GT(fill, 40) << "the letter itself";
    EXPECT_GT(outline, fill / 3) << "ringed by its outline";
}

// The UI skips its search for scene labels while none exist: one made after frames without any
// still shows, and goes when it is destroyed.
TEST_F(UIRender, SceneLabelsShowFromTheFrameTheyAppearIn) {
    if (!Open(kWidth, kHeight)) GTEST_SKIP() << "no GL context can be created here: " << error_;
    UIFixture f(kWidth, kHeight);
    f.ui->AttachRenderer(renderer_.get());
    f.ui->SetWorldCamera(Matrix4x4::LookAt({0, 0, -10}, {0, 0, 0}, Vector3::up()),
                         Matrix4x4::Perspective(60, float(kWidth) / kHeight, 0.3f, 100));
    auto ink = [&] {
        DrawFrame(f);
        const auto [px, w, h] = ReadFrame();
        int lit = 0;
        for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 128 ? 1 : 0;
        return lit;
    };
    EXPECT_EQ(ink(), 0);
    GameObject* go = f.world.CreateGameObject("Name tag");
    auto* label = go->AddComponent<WorldText>();
    label->text = "HI";
    label->fontSize = 3;
    EXPECT_GT(ink(), 20) << "the label made after empty frames";
    f.world.DestroyImmediate(go);
    EXPECT_EQ(ink(), 0);
}

// A counter's number grown past its rect: drawn as it is, it spills over; shrunk to fit, every
// pixel of it stays inside (outline included) and it still reads.
TEST_F(UIRender, LabelsShrunkToFitStayInsideTheirRect) {
    if (!Open(kWidth, kHeight)) GTEST_SKIP() << "no GL context can be created here: " << error_;
    for (bool shrink : {false, true}) {
        UIFixture f(kWidth, kHeight);
        f.ui->AttachRenderer(renderer_.get());
        // Pixels 34..74 x 76..116.
        RectTransform* rt = f.Element("Count", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}});
        auto* text = rt->gameObject()->AddComponent<Text>();
        text->text = "88,888";
        text->fontSize = 200;
        text->alignment = TextAnchor::MiddleCenter;
        text->outlineWidth = 10;
        text->outlineColor = Color::red();
        text->shrinkToFit = shrink;
        DrawFrame(f);
        const auto [px, w, h] = ReadFrame();
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &px[size_t(y * w + x) * 4];
                if (p[0] < 100 && p[1] < 100) continue;  // background
                (x >= 34 && x < 74 ? inside : outside)++;
            }
        EXPECT_GT(inside, 60) << "shrink " << shrink;
        if (shrink)
            EXPECT_EQ(outside, 0) << "ink beside the rect";
        else
            EXPECT_GT(outside, 30) << "the fixture's number must be too wide to fit";
    }
}

}  // namespace
}  // namespace engine
