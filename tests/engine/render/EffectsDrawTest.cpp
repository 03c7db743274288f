// Effects drawn offscreen (EGL surfaceless): the parts only a picture shows — which region of an
// image a sprite samples, billboards turning to the camera, a hidden rope leaving no trace.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "EffectTestScene.h"
#include "engine/io/Resources.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rope.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TempAssets.h"

namespace engine {
namespace {

// The target is square, which matches the aspect ratio of 1 given to the camera.
constexpr int kSize = 64;

// Skipping in SetUp also keeps the test body from running, so the tests can use renderer without
// checking it. The renderer is declared after the context it is built on and is therefore
// destroyed before it.
class EffectsDraw : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = GraphicsContext::CreateOffscreen(kSize, kSize, &error);
        if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
        renderer = Renderer::Create(*context, &error);
        ASSERT_TRUE(renderer) << error;
        // Sprite textures are named relative to the asset root, so this must be set before
        // anything is drawn.
        Resources::SetAssetRoot(assets.root());
    }
    // Draws every listed renderable from 3 m in front of the origin, looking down +z.
    void DrawScene() {
        CameraParams cam = CameraParams::Perspective(Matrix4x4::LookAt({0, 0, -3}, {0, 0, 0}, Vector3::up()),
                                                     60.0f, 1.0f, 0.1f, 100.0f);
        cam.clearColor = Color::black();
        // The view is filled in by hand and has to describe the same camera as cam. Billboards
        // turn by it, so a mismatch would aim them at another point than the one being rendered
        // from.
        RenderView view;
        view.view = cam.view;
        view.projection = cam.projection;
        view.viewProjection = cam.projection * cam.view;
        view.cameraPosition = {0, 0, -3};
        view.cameraForward = {0, 0, 1};
        view.viewport = Rect(0, 0, kSize, kSize);
        renderer->BeginFrame(cam);
        // The list is shared by the whole process, so whatever is still registered gets drawn, not
        // only the objects of the current test.
        for (Renderable* r : RenderList::Get().items()) r->Draw(*renderer, view);
        renderer->EndFrame();
    }
    // A 2 x 1 image: red on the left, green on the right.
    void WriteTwoColourImage(const char* name) {
        // Two RGBA pixels of four bytes each, which is also why the row stride passed to the
        // writer is 8.
        const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255};
        auto path = assets.root() / "resources" / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(stbi_write_png(path.string().c_str(), 2, 1, 4, px, 8));
    }
    // The camera looks straight at the origin, so this pixel shows whatever stands there.
    Color Centre() const { return renderer->ReadPixel(kSize / 2, kSize / 2); }

    test::TempAssets assets;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(EffectsDraw, SpriteShowsItsRegionOfTheImage) {
    WriteTwoColourImage("sprites/two.png");
    struct Case {
        Rect region;
        Color centre;
    };
    // Regions are fractions of the image: Rect(0.5f, 0, 0.5f, 1) is the right half, all green. If
    // the region were ignored, both cases would read the same colour and one would fail. A new
    // scene for each case keeps the first sprite out of the second picture.
    for (Case c : {Case{Rect(0, 0, 0.5f, 1), Color::red()}, Case{Rect(0.5f, 0, 0.5f, 1), Color::green()}}) {
        test::EffectTestScene s;
        auto* sprite = s.Make("cuff")->AddComponent<SpriteRenderer>();
        sprite->sprite = {"sprites/two.png", c.region};
        // At 3 m a 60 degree view is about 3.46 m high, so a sprite of 2 m covers roughly 37 of
        // the 64 pixels and the centre is well inside it.
        sprite->size = {2, 2};
        sprite->billboard = true;
        sprite->transform().rotation(Quaternion::Euler(0, 80, 0));  // edge-on, but a billboard turns back
        DrawScene();
        Color got = Centre();
        EXPECT_NEAR(got.r, c.centre.r, 0.05f);
        EXPECT_NEAR(got.g, c.centre.g, 0.05f);
    }
}

TEST_F(EffectsDraw, MissingImageFallsBackToAFlatQuad) {
    test::EffectTestScene s;
    auto* sprite = s.Make("cuff")->AddComponent<SpriteRenderer>();
    // This image is never written, so the quad has to appear in the sprite's colour alone.
    sprite->sprite.texture = "sprites/none.png";
    sprite->color = Color::blue();
    DrawScene();
    EXPECT_NEAR(Centre().b, 1.0f, 0.05f);
}

TEST_F(EffectsDraw, RopeDrawsOnlyWhileEnabled) {
    test::EffectTestScene s;
    GameObject* a = s.Make("rope");
    a->transform().position({-1, 0, 0});
    GameObject* b = s.Make("end");
    b->transform().position({1, 0, 0});
    auto* rope = a->AddComponent<Rope>();
    // The ends are at x = -1 and x = 1, so a straight rope passes through the origin and shows in
    // the centre pixel.
    rope->freeEnd = &b->transform();
    rope->length = 0;  // taut: straight through the centre
    // At this distance 0.3 m is about 5 pixels, enough to cover the centre without relying on
    // exact rasterisation.
    rope->width = 0.3f;
    rope->color = Color::white();
    // The rope needs a few frames to place its points between the two ends before it is drawn.
    s.Run(0.1f);
    DrawScene();
    EXPECT_GT(Centre().r, 0.5f);
    rope->enabled(false);
    // No frame runs in between, so disabling alone must keep the rope out of the very next
    // picture.
    DrawScene();
    EXPECT_LT(Centre().r, 0.05f);
}

}  // namespace
}  // namespace engine
