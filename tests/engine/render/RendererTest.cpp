// Renderer: pictures read back from an offscreen (EGL surfaceless) context — lighting, blending and
// its order, instancing, camera stacking, outlines, ribbons, anti-aliasing, post-processing, 2D, text,
// screenshots.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/FifoTrap.h"
#include "support/TempAssets.h"

namespace engine {
namespace {

// Renders small scenes into an offscreen context and compares the pixels read back with colours
// worked out by hand. One GL context serves the whole suite, while each test gets its own Renderer
// and a target reset to this size. A picture goes through a fixed order: settings such as lighting
// or post-processing, BeginFrame with a camera, the draws, EndFrame, and then ReadPixel,
// ReadPixels or LastFrameStats. Settings stay on the renderer between frames, so tests that
// compare modes set them again before each picture. Pixel coordinates count from the bottom left.
constexpr int kSize = 64;
constexpr float kTolerance = 2.5f / 255.0f;

// The context is shared by the suite and owned through a raw static pointer; the renderer belongs
// to one test. The renderer is created on the context, so it has to go first: it dies with the
// fixture object, before TearDownTestSuite deletes the context.
class RendererTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // Ownership passes to the static pointer, to be given up in TearDownTestSuite. On failure
        // the pointer stays null and the reason is kept for SetUp to report.
        context = GraphicsContext::CreateOffscreen(kSize, kSize, &error).release();
        if (!context) contextError = error;
    }
    static void TearDownTestSuite() {
        delete context;
        context = nullptr;
    }
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the tests may use context
        // and renderer without null checks.
        if (!context) GTEST_SKIP() << "no GL context can be created here: " << contextError;
        // The context outlives each test and some tests resize it (48 x 32, 8 x 8), while the
        // others compute their pixels from kSize.
        context->Resize(kSize, kSize);
        std::string error;
        renderer = Renderer::Create(*context, &error);
        ASSERT_TRUE(renderer) << error;
    }

    // Camera 3 m in front of the origin (on -z) looking down +z.
    static CameraParams FrontCamera(Color clear = Color::black()) {
        // With a 60 degree view the half height at distance d is 0.577 * d. The unit cube's near
        // face, 2.5 m away, therefore reaches 0.5 / 1.443 * 32, about 11 px either side of the
        // centre, and pixel (1, 1) shows background.
        CameraParams c = CameraParams::Perspective(Matrix4x4::LookAt({0, 0, -3}, {0, 0, 0}, Vector3::up()),
                                                   60.0f, 1.0f, 0.1f, 100.0f);
        c.clearColor = clear;
        return c;
    }
    static MaterialParams Unlit(Color c) {
        MaterialParams m;
        m.color = c;
        m.mode = MaterialParams::Unlit;
        return m;
    }
    // The alpha of the colour is the blend weight: 0.5 mixes the quad half and half with what is
    // behind it.
    static MaterialParams TransparentUnlit(Color c) {
        MaterialParams m = Unlit(c);
        m.mode = MaterialParams::TransparentUnlit;
        return m;
    }
    // Pixel of a world point under the camera, bottom-left origin.
    static Vector2 ToPixel(const CameraParams& cam, Vector3 world) {
        // Valid only for cameras that fill the kSize target. Under FrontCamera the point (0.5, 0,
        // -0.5) has ndc x = 0.5 / 1.443 = 0.346, which gives (0.173 + 0.5) * 64, about 43.
        Vector3 ndc = (cam.projection * cam.view).MultiplyPoint(world);
        return {(ndc.x * 0.5f + 0.5f) * kSize, (ndc.y * 0.5f + 0.5f) * kSize};
    }
    // The target has an even size, so the true centre lies on a corner between pixels and this one
    // is half a pixel off it.
    Color Centre() const { return renderer->ReadPixel(kSize / 2, kSize / 2); }
    MeshHandle Box() { return renderer->PrimitiveMesh(PrimitiveType::Box); }
    MeshHandle Quad() { return renderer->PrimitiveMesh(PrimitiveType::Quad); }

    static GraphicsContext* context;
    static std::string contextError;
    std::unique_ptr<Renderer> renderer;
};

GraphicsContext* RendererTest::context = nullptr;
std::string RendererTest::contextError;

void ExpectColor(Color actual, Color expected, const char* what) {
    // The target stores values between 0 and 1, so an expected sum above 1 has to be clamped in
    // the same way before it is compared. Alpha is not checked.
    auto clamp01 = [](float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); };
    expected = Color(clamp01(expected.r), clamp01(expected.g), clamp01(expected.b));
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << what;
}

TEST_F(RendererTest, ShadesTheCubeFaceFacingTheCamera) {
    const Color base(0.8f, 0.4f, 0.2f);
    LightingParams lighting;
    lighting.ambient = Color(0.2f, 0.2f, 0.2f);
    // With no highlight the expected colour is just base * (ambient + n.l) = base * (0.2 + 0.5),
    // which is (0.56, 0.28, 0.14).
    lighting.specular = 0;
    // Light arriving at 60 degrees to the -z face: n.l = 0.5.
    lighting.sun.direction = Vector3{0, -std::sqrt(3.0f) / 2, 0.5f};
    struct Case {
        const char* name;
        MaterialParams::Mode mode;
        Color emission;
        Matrix4x4 model;
        Color expected;
    };
    // The y scale of 3 makes the cube taller than the view, but its width is still 1, so the
    // corner pixel sampled below stays clear. The depth is unchanged too, so the near face remains
    // 2.5 m away.
    const Matrix4x4 turned =
        Matrix4x4::TRS({}, Quaternion::Euler(0, 180, 0), {1, 3, 1});  // +z face now at -z
    // Mirroring in x reverses the winding of every triangle, so this case needs the renderer to
    // still treat the near face as a front face. Emission is added after shading and is not scaled
    // by the light: red is 0.56 + 0.1 = 0.66.
    const Case cases[] = {
        {"lit", MaterialParams::Lit, Color::black(), Matrix4x4::identity(), base * 0.7f},
        {"lit, rotated and stretched", MaterialParams::Lit, Color::black(), turned, base * 0.7f},
        {"lit, mirrored in x", MaterialParams::Lit, Color::black(), Matrix4x4::Scale({-1, 1, 1}),
         base * 0.7f},
        {"lit with emission", MaterialParams::Lit, Color(0.1f, 0.2f, 0.3f), Matrix4x4::identity(),
         base * 0.7f + Color(0.1f, 0.2f, 0.3f)},
        {"unlit", MaterialParams::Unlit, Color::black(), Matrix4x4::identity(), base},
    };
    for (const Case& c : cases) {
        renderer->SetLighting(lighting);
        renderer->BeginFrame(FrontCamera(Color(0, 0, 1)));
        MaterialParams m;
        m.color = base;
        m.emission = c.emission;
        m.mode = c.mode;
        renderer->DrawMesh(Box(), c.model, m);
        renderer->EndFrame();
        ExpectColor(Centre(), c.expected, c.name);
        ExpectColor(renderer->ReadPixel(1, 1), Color(0, 0, 1), c.name);  // clear colour around it
    }
    // A point light in front of the face adds its own term.
    lighting.pointLights.push_back(PointLightParams{{0, 0, -1}, Color::white(), 2.0f, 1.0f});
    // The sun and ambient set above are still in this LightingParams, so the point light adds to
    // the 0.7 instead of replacing it.
    renderer->SetLighting(lighting);
    renderer->BeginFrame(FrontCamera());
    MaterialParams m;
    m.color = base;
    renderer->DrawMesh(Box(), Matrix4x4::identity(), m);
    renderer->EndFrame();
    // The light at z = -1 is 0.5 m from the face and shines straight at it. The falloff is (1 -
    // 0.5 / 2) squared = 0.5625, so the factor is 1.2625; red becomes 0.8 * 1.2625 = 1.01, which
    // ExpectColor clamps to 1.
    ExpectColor(Centre(), base * (0.7f + 0.75f * 0.75f), "point light at 0.5 m of a 2 m range");
    // Fog from 0 to 5 m: the face centre, 2.5 m away, is half fogged.
    LightingParams foggy;
    foggy.fog = FogParams{true, Color::white(), 0.0f, 5.0f};
    renderer->SetLighting(foggy);
    renderer->BeginFrame(FrontCamera());
    // An unlit black cube contributes nothing itself, so the grey that is read back is the fog
    // share alone: 2.5 / 5 = 0.5 of white.
    renderer->DrawMesh(Box(), Matrix4x4::identity(), Unlit(Color::black()));
    renderer->EndFrame();
    ExpectColor(Centre(), Color(0.5f, 0.5f, 0.5f), "half way into the fog");
}

TEST_F(RendererTest, SunShadowsDarkenOnlyWhatIsBehindACaster) {
    // Seen from straight above: a 2 m pillar on the ground, the sun slanting down towards +x, so the
    // shadow runs from x = 0.5 to 2.5 on the +x side.
    CameraParams cam =
        CameraParams::Perspective(Matrix4x4::LookAt({0, 10, 0}, {}, Vector3::forward()), 60, 1, 0.5f, 200);
    LightingParams lighting;
    // Not of unit length, so the expected values below rely on it being normalised: the ground
    // then receives n.l = 1 / sqrt(2).
    lighting.sun.direction = Vector3{1, -1, 0};
    lighting.ambient = Color(0.2f, 0.2f, 0.2f);
    lighting.specular = 0;
    // Full strength removes all the sunlight inside the shadow, which leaves exactly the ambient
    // part.
    lighting.shadows.strength = 1.0f;
    // Captures lighting by reference, so the soft flag changed in the loop below applies to the
    // next picture without being passed in.
    auto render = [&](bool shadows, bool pillarCasts = true) {
        lighting.shadows.enabled = shadows;
        renderer->SetLighting(lighting);
        renderer->BeginFrame(cam);
        MaterialParams ground;
        ground.color = Color(0.8f, 0.8f, 0.8f);
        renderer->DrawMesh(renderer->PrimitiveMesh(PrimitiveType::Plane), Matrix4x4::identity(), ground);
        renderer->DrawMesh(Box(), Matrix4x4::TRS({0, 1, 0}, Quaternion::identity(), {1, 2, 1}), ground,
                           nullptr, pillarCasts);
        // In view, but far beyond the 40 m the shadow map covers: not a caster.
        renderer->DrawMesh(Box(), Matrix4x4::Translate({0, -80, 0}), ground);
        renderer->EndFrame();
        // The ground counts as a caster as well, hence 2 with the pillar and 1 without it. The box
        // at y = -80 must not add a third.
        EXPECT_EQ(renderer->LastFrameStats().shadowCasters, shadows ? (pillarCasts ? 2 : 1) : 0);
        // Mirror-image points on the ground. Seen from 10 m up, the top of the pillar hides the
        // ground only out to 0.5 * 10 / 8 = 0.625 m, so neither point is covered by the pillar
        // itself.
        Vector2 shade = ToPixel(cam, {1.5f, 0, 0}), sunny = ToPixel(cam, {-1.5f, 0, 0});
        return std::pair{renderer->ReadPixel(int(shade.x), int(shade.y)),
                         renderer->ReadPixel(int(sunny.x), int(sunny.y))};
    };
    // Lit ground is 0.8 * (0.2 + 0.707), about 0.73, against 0.16 in shadow, a gap far wider than
    // the tolerance.
    const Color lit = Color(0.8f, 0.8f, 0.8f) * (0.2f + std::sqrt(0.5f)),
                ambientOnly = Color(0.8f, 0.8f, 0.8f) * 0.2f;
    // The baseline: both points are equally bright without shadows, so a dark reading later can
    // only come from the shadow map.
    auto [plainShade, plainSunny] = render(false);
    ExpectColor(plainShade, lit, "no shadows: lit everywhere");
    ExpectColor(plainSunny, lit, "no shadows: lit everywhere");
    // The sample lies in the middle of the 2 m long shadow, away from its edges, so the soft and
    // the one-tap filter should agree there.
    for (bool soft : {true, false}) {
        lighting.shadows.soft = soft;
        auto [shade, sunny] = render(true);
        ExpectColor(shade, ambientOnly, soft ? "behind the pillar" : "behind the pillar, one-tap filter");
        ExpectColor(sunny, lit, soft ? "on the sunny side" : "on the sunny side, one-tap filter");
    }
    auto [noCasterShade, noCasterSunny] = render(true, false);
    ExpectColor(noCasterShade, lit, "a pillar that casts no shadow");
    ExpectColor(noCasterSunny, lit, "a pillar that casts no shadow");
}

TEST_F(RendererTest, SkyClearPaintsTheGradientByViewHeight) {
    LightingParams lighting;
    // The colours are in the order overhead, horizon, below, as the three cases read them back.
    lighting.sky = SkyParams{Color(0, 0, 1), Color(1, 1, 1), Color(0, 1, 0)};
    renderer->SetLighting(lighting);
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 up;
        Color expected;
        float tolerance;  // the gradient is steep at the horizon, and the centre pixel is half a pixel off it
    };
    // The up vector changes with the view because world up is parallel to the view direction when
    // looking straight up or down. The chosen ones also keep +x on the right of the picture in all
    // three cases.
    const Case cases[] = {
        {"level", {0, 0, 1}, Vector3::up(), Color(1, 1, 1), 0.08f},
        {"straight up", {0, 1, 0}, Vector3::back(), Color(0, 0, 1), kTolerance},
        {"straight down", {0, -1, 0}, Vector3::forward(), Color(0, 1, 0), kTolerance},
    };
    for (const Case& c : cases) {
        CameraParams cam = CameraParams::Perspective(Matrix4x4::LookAt({}, c.target, c.up), 60, 1);
        cam.clear = CameraParams::Clear::Sky;
        renderer->BeginFrame(cam);
        // Five metres ahead and two to the right, so the near face spans roughly 18 to 31 px right
        // of the centre. The pixel at +20 hits the cube while the centre stays sky.
        renderer->DrawMesh(Box(), Matrix4x4::Translate(c.target * 5 + Vector3{2, 0, 0}), Unlit(Color::red()));
        renderer->EndFrame();
        Color got = Centre();
        EXPECT_NEAR(got.r, c.expected.r, c.tolerance) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, c.tolerance) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, c.tolerance) << c.name;
        ExpectColor(renderer->ReadPixel(kSize / 2 + 20, kSize / 2), Color::red(), "geometry over the sky");
    }
}

TEST_F(RendererTest, SkySunDiscAndCloudsShowWhenAskedAndCloudsTurnWithTheRotation) {
    // Looking straight up with the sun overhead: the centre pixel is in the disc.
    CameraParams cam = CameraParams::Perspective(Matrix4x4::LookAt({}, {0, 1, 0}, Vector3::back()), 60, 1);
    cam.clear = CameraParams::Clear::Sky;
    // Draws an empty scene, so the pixels hold nothing but sky. Both the returned copy and the
    // renderer's own picture can be examined afterwards; the calls that ignore the result go on to
    // use Centre().
    auto render = [&](const SkyParams& sky) {
        LightingParams lighting;
        lighting.sky = sky;
        renderer->SetLighting(lighting);
        renderer->BeginFrame(cam);
        renderer->EndFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(px, w, h));
        return px;
    };
    SkyParams plain{Color(0, 0, 1), Color(1, 1, 1), Color(0, 1, 0)};
    render(plain);
    ExpectColor(Centre(), Color(0, 0, 1), "no disc by default");

    SkyParams sunny = plain;
    sunny.sunDirection = {0, 1, 0};
    // Only the direction, size and colour of the disc differ from plain, whose centre was just
    // shown to be pure blue, so red at the centre must come from the disc.
    sunny.sunSize = 5;
    sunny.sunColor = Color(1, 0, 0);
    render(sunny);
    Color disc = Centre();
    EXPECT_GT(disc.r, 0.9f) << "the disc where the sun is";
    EXPECT_LT(disc.b, 0.1f);
    // The sun moves to the horizon, 90 degrees from the view axis and outside the 60 degree view.
    sunny.sunDirection = {1, 0, 0};
    render(sunny);
    EXPECT_LT(Centre().r, 0.1f) << "no disc away from the sun";

    // Clouds (red, in an all-blue sky): full cover paints the cloud colour overhead; part cover leaves
    // gaps, which move when the layer is turned. Looking low over the horizon sees much of the layer.
    SkyParams cloudy{Color(0, 0, 1), Color(0, 0, 1), Color(0, 1, 0)};
    // None of the sky colours has any red in it, so the red channel measures cloud and nothing
    // else.
    cloudy.cloudColor = Color(1, 0, 0);
    cloudy.clouds = 1;
    render(cloudy);
    EXPECT_GT(Centre().r, 0.8f) << "overcast";
    // The view axis rises about 19 degrees, so the picture runs from about 11 degrees below the
    // horizon to 49 above it.
    cam = CameraParams::Perspective(Matrix4x4::LookAt({}, {0, 0.35f, 1}, Vector3::up()), 60, 1);
    cam.clear = CameraParams::Clear::Sky;
    cloudy.clouds = 0.5f;
    std::vector<uint8_t> a = render(cloudy);
    auto reds = [](const std::vector<uint8_t>& p) {
        int n = 0;
        // Steps over RGBA pixels and counts those with red above half. The comparison yields 0 or
        // 1, which is added to the count.
        for (size_t i = 0; i < p.size(); i += 4) n += p[i] > 128;
        return n;
    };
    EXPECT_GT(reds(a), 0) << "some cloud";
    // Fewer than 2048 of the 4096 pixels. Together with the check above it rules out both an empty
    // and a fully covered sky.
    EXPECT_LT(reds(a), kSize * kSize / 2) << "some clear sky";
    cloudy.rotation = 40;
    // The gradient depends only on height, so turning the sky changes nothing but the clouds; any
    // differing byte means the layer moved.
    EXPECT_NE(render(cloudy), a) << "a turned layer";
}

TEST_F(RendererTest, TransparentQuadsBlendOverOpaqueBackToFront) {
    struct Case {
        const char* name;
        bool nearFirst;  // submission order must not matter
    };
    // Both orders must give the same colour: red, then half blue (0.5, 0, 0.5), then half green
    // (0.25, 0.5, 0.25). Blending the near quad first would end at (0.25, 0.25, 0.5).
    for (const Case& c : {Case{"near submitted first", true}, Case{"far submitted first", false}}) {
        renderer->BeginFrame(FrontCamera());
        auto nearQuad = [&] {
            renderer->DrawMesh(Quad(), Matrix4x4::Translate({0, 0, -1.5f}),
                               TransparentUnlit(Color(0, 1, 0, 0.5f)));
        };
        auto farQuad = [&] {
            renderer->DrawMesh(Quad(), Matrix4x4::Translate({0, 0, -1.0f}),
                               TransparentUnlit(Color(0, 0, 1, 0.5f)));
        };
        if (c.nearFirst) nearQuad();
        farQuad();
        if (!c.nearFirst) nearQuad();
        // The cube lies behind both quads. If it were drawn in submission order, it would fail the
        // depth test or miss the blending, depending on whether the quads write depth.
        renderer->DrawMesh(Box(), Matrix4x4::identity(), Unlit(Color::red()));  // opaque, submitted last
        renderer->EndFrame();
        // red, then blue at half, then green at half
        ExpectColor(Centre(), Color(0.25f, 0.5f, 0.25f), c.name);
    }
    // A property block fades one draw without touching the shared material.
    MaterialPropertyBlock fade;
    fade.SetAlpha(0.25f);
    renderer->BeginFrame(FrontCamera());
    renderer->DrawMesh(Box(), Matrix4x4::identity(), Unlit(Color::red()));
    // The material is opaque white, so without the block the centre would be white. At 0.25 it is
    // a quarter white over three quarters red.
    renderer->DrawMesh(Quad(), Matrix4x4::Translate({0, 0, -1}), TransparentUnlit(Color::white()), &fade);
    renderer->EndFrame();
    ExpectColor(Centre(), Color(1, 0.25f, 0.25f), "alpha override");
}

TEST_F(RendererTest, BatchedAndSingleDrawsGiveTheSamePicture) {
    // Instanced batches must match the one-draw-per-mesh picture exactly, with non-uniform scale,
    // rotation and per-draw colours and emission (all of which travel as instance data).
    auto render = [&](bool instanced, std::vector<uint8_t>& pixels) {
        // Set before the frame starts, since the whole picture is to use one way of drawing.
        renderer->SetInstancing(instanced);
        renderer->BeginFrame(FrontCamera());
        MaterialParams m;
        MaterialPropertyBlock block;
        // A grid of 8 columns and 5 rows, 0.5 m apart. The modulo patterns give neighbouring cubes
        // different colours and emission, so per-instance data assigned to the wrong cube would
        // change the picture.
        for (int i = 0; i < 40; ++i) {
            float x = float(i % 8) * 0.5f - 1.75f, y = float(i / 8) * 0.5f - 1.0f;
            block.SetColor(Color(float(i % 5) / 4, float(i % 3) / 2, float(i % 7) / 6));
            block.SetEmission(Color(0, 0, float(i % 2) * 0.2f));
            renderer->DrawMesh(
                Box(), Matrix4x4::TRS({x, y, 0}, Quaternion::Euler(20.0f * i, 35, 0), {0.3f, 0.2f, 0.4f}), m,
                &block);
        }
        // The spheres reuse the block as the last cube (i = 39) left it, so all five share one
        // colour and emission and differ only in position.
        for (int i = 0; i < 5; ++i)
            renderer->DrawMesh(
                renderer->PrimitiveMesh(PrimitiveType::Sphere),
                Matrix4x4::TRS({float(i) * 0.6f - 1.2f, 1.4f, 0}, Quaternion::identity(), {0.4f, 0.3f, 0.4f}),
                m, &block);
        renderer->EndFrame();
        int w, h;
        EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
        return renderer->LastFrameStats();
    };
    std::vector<uint8_t> single, batched;
    // The declarators are evaluated from left to right: the picture without instancing first, then
    // the batched one.
    FrameStats s = render(false, single), b = render(true, batched);
    // 40 cubes plus 5 spheres, one call each. Batching reduces the calls to one per mesh but must
    // leave the triangle count as it was.
    EXPECT_EQ(s.drawCalls, 45);
    EXPECT_EQ(b.drawCalls, 2) << "one per mesh";
    EXPECT_EQ(b.triangles, s.triangles);
    EXPECT_EQ(batched, single);
    int covered = 0;
    // Counts pixels that are not black; the sum is formed before it is compared with 0. Without
    // this check two blank pictures would pass the equality test above.
    for (size_t i = 0; i < single.size(); i += 4) covered += single[i] + single[i + 1] + single[i + 2] > 0;
    EXPECT_GT(covered, kSize * kSize / 4);
}

TEST_F(RendererTest, StackedCamerasHonourViewportAndDepthClear) {
    CameraParams world = FrontCamera(Color::black());
    renderer->BeginFrame(world);
    renderer->DrawMesh(Box(), Matrix4x4::identity(), Unlit(Color::red()));
    // Depth-only clear: a cube behind the red one still shows.
    CameraParams overlay = world;
    // Keeps the colours of the first camera but forgets its depth. Otherwise the green cube at z =
    // 3 would be hidden behind the red one.
    overlay.clear = CameraParams::Clear::DepthOnly;
    renderer->BeginCamera(overlay);
    renderer->DrawMesh(Box(), Matrix4x4::TRS({0, 0, 3}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}),
                       Unlit(Color::green()));
    // A corner viewport clears only its own rectangle.
    CameraParams corner = world;
    // The viewport is in pixels. It shares the view of the first camera, so a clear reaching past
    // the rectangle would wipe out the red and green cubes as well.
    corner.viewport = Rect(0, 0, 16, 16);
    corner.clearColor = Color::blue();
    renderer->BeginCamera(corner);
    renderer->EndFrame();
    ExpectColor(Centre(), Color::green(), "overlay camera");
    ExpectColor(renderer->ReadPixel(4, 4), Color::blue(), "inside the corner viewport");
    // The red face covers about 21 to 43 px across and the small green cube only 30 to 34, so x =
    // 24 shows red that both later cameras left alone.
    ExpectColor(renderer->ReadPixel(24, 32), Color::red(), "outside the corner viewport");
}

TEST_F(RendererTest, OutlineRingsTheSilhouetteByItsPixelWidth) {
    CameraParams cam = FrontCamera(Color::black());
    renderer->BeginFrame(cam);
    renderer->DrawMesh(Box(), Matrix4x4::identity(), Unlit(Color::white()));
    // Width is in pixels, not metres. The outline goes over a mesh already drawn, and the centre
    // has to stay white, so only the rim may be coloured.
    renderer->DrawOutline(Box(), Matrix4x4::identity(), Color::red(), 4.0f);
    renderer->EndFrame();
    // About 43 for the near face's right edge, so the 4 px ring runs to about 47: pixel 45 must be
    // red and pixel 50 background again.
    int edge = int(std::lround(ToPixel(cam, {0.5f, 0, -0.5f}).x));
    ExpectColor(Centre(), Color::white(), "the mesh itself");
    ExpectColor(renderer->ReadPixel(edge + 2, kSize / 2), Color::red(), "2 px outside the edge");
    ExpectColor(renderer->ReadPixel(edge + 7, kSize / 2), Color::black(), "beyond the outline");
}

TEST_F(RendererTest, RibbonsAndBillboardsFaceEveryCamera) {
    struct Case {
        const char* name;
        Vector3 eye;
        Vector3 up;
    };
    // A ribbon along x seen from the front and from straight above; a fixed plane would vanish in one.
    const Case cases[] = {{"front", {0, 0, -3}, Vector3::up()}, {"above", {0, 3, 0}, Vector3::forward()}};
    // Longer than the view is wide (1.73 m either side at this distance), so the ribbon crosses
    // the whole picture and its ends stay out of sight.
    const Vector3 line[] = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        CameraParams cam = CameraParams::Perspective(Matrix4x4::LookAt(c.eye, {}, c.up), 60, 1, 0.1f, 100);
        cam.clearColor = Color::black();
        renderer->BeginFrame(cam);
        renderer->DrawLines(std::span<const Vector3>(line), 0.3f, Color::green());
        renderer->EndFrame();
        ExpectColor(Centre(), Color::green(), c.name);
        // The ribbon is 0.3 m wide, or about 3 px either side of the middle row, so the top of the
        // picture stays black unless the width is wrong.
        ExpectColor(renderer->ReadPixel(kSize / 2, kSize - 2), Color::black(), c.name);

        // A new frame clears the ribbon, so the yellow at the centre can only come from the
        // billboard.
        renderer->BeginFrame(cam);
        Billboard dot{{0, 0, 0}, 0.5f, 45.0f, Color(1, 1, 0, 1)};
        renderer->DrawBillboards(std::span<const Billboard>(&dot, 1));
        renderer->EndFrame();
        ExpectColor(Centre(), Color(1, 1, 0), c.name);
    }
}

TEST_F(RendererTest, PostProcessingFollowsItsWeight) {
    auto render = [&](const PostProcessParams& post) {
        renderer->SetPostProcess(post);
        renderer->BeginFrame(FrontCamera(Color(0.5f, 0.5f, 0.5f)));
        MaterialParams glow = Unlit(Color::black());
        // Far above 1, so that there is light over the bloom threshold to spill; a material
        // limited to the 0 to 1 range would give a much weaker glow.
        glow.emission = Color(4, 4, 4);
        renderer->DrawMesh(Box(), Matrix4x4::TRS({}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}), glow);
        renderer->EndFrame();
        // The cube covers about 5 px either side of the centre; sample 7 px beyond its top edge.
        return std::pair{renderer->ReadPixel(1, 1), renderer->ReadPixel(kSize / 2, kSize / 2 + 12)};
    };
    // The default parameters change nothing and serve as the baseline for both sample points.
    PostProcessParams off;
    auto [plainCorner, plainNearGlow] = render(off);
    PostProcessParams full = PostProcessParams::ForQuality(2);
    full.vignette = 0.8f;
    auto [gradedCorner, gradedNearGlow] = render(full);
    EXPECT_LT(gradedCorner.r, plainCorner.r - 0.1f) << "vignette darkens the corners";
    EXPECT_GT(gradedNearGlow.r, plainNearGlow.r + 0.02f) << "bloom spills light around the glowing cube";
    full.weight = 0.5f;
    auto [halfCorner, halfNearGlow] = render(full);
    // The weight mixes plain and graded colours linearly, so 0.5 must give their average.
    ExpectColor(halfCorner, (plainCorner + gradedCorner) * 0.5f, "half weight lands half way");
}

TEST_F(RendererTest, AntiAliasingBlendsEdgesInStepsOfOneSample) {
    // A white quad turned 20 degrees on black. Without multisampling every pixel is either colour;
    // with n samples an edge pixel holds k/n of the white, and nothing else shows up (no blur).
    PostProcessParams neutral;  // the pass on, but grading nothing: the HDR target path
    neutral.enabled = true;
    neutral.bloom = false;
    neutral.vignette = 0;
    struct Case {
        const char* name;
        int samples;
        bool post;
    };
    // The cases run one after another on the same renderer, so they also test changing the sample
    // count and switching between the direct and the post-processed path. The last one returns to
    // a setting that was used earlier.
    const Case cases[] = {
        {"off", 0, false},        {"one sample is off", 1, false}, {"2x", 2, false},
        {"4x", 4, false},         {"4x through post", 4, true},    {"off through post", 0, true},
        {"back to 4x", 4, false},
    };
    for (const Case& c : cases) {
        renderer->SetAntiAliasing(c.samples);
        renderer->SetPostProcess(c.post ? neutral : PostProcessParams{});
        renderer->BeginFrame(FrontCamera());
        renderer->DrawMesh(Quad(), Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 20), {2.4f, 2.4f, 1}),
                           Unlit(Color::white()));
        renderer->EndFrame();
        // The driver may grant more samples than were asked for, so the steps below are computed
        // from this number. It is 0 when multisampling is off, which includes a request for one
        // sample.
        int granted = renderer->LastFrameStats().samples;
        if (c.samples > 1) {
            ASSERT_GE(granted, c.samples) << c.name;
        } else {
            EXPECT_EQ(granted, 0) << c.name;
        }
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
        int blended = 0, offStep = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            float v = rgba[i] / 255.0f;
            if (v > kTolerance && v < 1 - kTolerance) ++blended;
            // Scales the value to a count of covered samples. With 4 samples a stored 64 gives 64
            // / 255 * 4 = 1.004, close to the whole number 1; a stored 90 gives 1.41 and is
            // counted as off-step. With multisampling off the factor is 1, so only black and white
            // pass.
            float steps = v * float(std::max(granted, 1));
            // The distance to the nearest whole sample is converted back to 8-bit steps, so that
            // the allowance is the same 2.5 steps for every sample count.
            if (std::fabs(steps - std::round(steps)) * 255.0f / float(std::max(granted, 1)) > 2.5f) ++offStep;
        }
        EXPECT_EQ(offStep, 0) << c.name << ": values between whole samples (only hard ones when off)";
        if (granted > 1) {
            EXPECT_GT(blended, 60) << c.name << ": the edges (some 200 px) should blend";
        }
        ExpectColor(Centre(), Color::white(), c.name);
        ExpectColor(renderer->ReadPixel(1, 1), Color::black(), c.name);
    }
}

TEST_F(RendererTest, GradingInThe3DPassesMatchesTheFinalPass) {
    // Grading alone is done as the 3D passes draw; with bloom (here adding nothing) it takes the
    // final pass. Sky, a lit cube, an alpha-blended quad and an additive billboard must come out
    // the same either way, vignette included.
    PostProcessParams graded;
    graded.enabled = true;
    graded.bloom = false;
    graded.vignette = 0.6f;
    graded.exposure = 1.1f;
    graded.contrast = 1.3f;
    graded.saturation = 0.6f;
    graded.tint = Color(1.0f, 0.9f, 0.8f);
    graded.weight = 0.8f;
    auto render = [&](const PostProcessParams& post) {
        renderer->SetPostProcess(post);
        CameraParams cam = FrontCamera();
        // The sky has to be graded as well, so it is used in place of a plain clear colour.
        cam.clear = CameraParams::Clear::Sky;
        renderer->BeginFrame(cam);
        MaterialParams lit;
        lit.color = Color(0.9f, 0.3f, 0.2f);
        renderer->DrawMesh(Box(), Matrix4x4::TRS({-0.4f, 0, 0}, Quaternion::Euler(20, 30, 0), Vector3::one() * 0.8f), lit);
        renderer->DrawMesh(Quad(), Matrix4x4::TRS({0.3f, 0.2f, -0.5f}, Quaternion::identity(), Vector3::one() * 0.9f),
                           TransparentUnlit(Color(0.2f, 0.5f, 1.0f, 0.5f)));
        Billboard glow{{0.4f, -0.4f, -1}, 0.8f, 0, Color(0.3f, 0.6f, 0.2f, 1)};
        renderer->DrawBillboards(std::span<const Billboard>(&glow, 1), 0, true);
        renderer->EndFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
        return rgba;
    };
    // Bloom is switched on only to force the separate final pass. Zero intensity and a threshold
    // of 100 keep it from adding light, so the grading values are the same in both pictures.
    PostProcessParams throughPass = graded;
    throughPass.bloom = true;
    throughPass.bloomIntensity = 0;
    throughPass.bloomThreshold = 100;
    // Three pictures of the same scene: graded while drawing, graded in the final pass, and not
    // graded at all.
    std::vector<uint8_t> folded = render(graded), pass = render(throughPass), plain = render(PostProcessParams{});
    ASSERT_EQ(folded.size(), pass.size());
    int worst = 0, changed = 0;
    for (size_t i = 0; i < folded.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            // The largest difference in a single colour channel, in 8-bit steps. Alpha is skipped.
            worst = std::max(worst, std::abs(int(folded[i + c]) - int(pass[i + c])));
            if (std::abs(int(folded[i + c]) - int(plain[i + c])) > 8) ++changed;
        }
    EXPECT_LE(worst, 3) << "the two ways of grading differ by more than rounding";
    // A guard against both ways doing nothing. The buffer holds 64 * 64 * 4 = 16384 bytes, so more
    // than 2048 of the 12288 colour values must have moved by over 8 steps.
    EXPECT_GT(changed, int(folded.size() / 8)) << "the grading should show";
}

TEST_F(RendererTest, EdgeSmoothingSoftensOnlyTheEdges) {
    // The turned white quad through the final pass: with edge smoothing the stair-stepped border
    // gains in-between values; the inside stays white, the far corner black.
    PostProcessParams neutral;
    neutral.enabled = true;
    neutral.bloom = false;
    neutral.vignette = 0;
    // Counts pixels that are clearly neither black nor white, leaving 8 steps at either end for
    // rounding.
    auto blendedPixels = [&](bool smoothing) {
        PostProcessParams p = neutral;
        p.edgeSmoothing = smoothing;
        renderer->SetPostProcess(p);
        renderer->BeginFrame(FrontCamera());
        renderer->DrawMesh(Quad(), Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 20), {2.4f, 2.4f, 1}),
                           Unlit(Color::white()));
        renderer->EndFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
        int blended = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] > 8 && rgba[i] < 247) ++blended;
        ExpectColor(Centre(), Color::white(), smoothing ? "inside, smoothed" : "inside");
        ExpectColor(renderer->ReadPixel(1, 1), Color::black(), smoothing ? "corner, smoothed" : "corner");
        return blended;
    };
    // The baseline must be exactly zero, so that the pixels counted in the next call can be
    // credited to the smoothing alone.
    EXPECT_EQ(blendedPixels(false), 0) << "without smoothing every pixel is either colour";
    EXPECT_GT(blendedPixels(true), 60) << "the edges (some 200 px) should blend";
}

TEST_F(RendererTest, CoarserMeshStandsInWhileTheMeshLooksSmall) {
    MeshHandle fine = renderer->UploadMesh(MeshData::Sphere(24, 16));
    MeshHandle coarse = renderer->UploadMesh(MeshData::Sphere(8, 6));
    // The limit of 4 lies between the sizes tried below, about 9 px and 1 px of radius, so the
    // switch does not hinge on exact rounding.
    renderer->SetCoarserMesh(fine, coarse, 4.0f);
    auto trianglesAt = [&](float scale) {
        renderer->BeginFrame(FrontCamera());
        renderer->DrawMesh(fine, Matrix4x4::TRS({}, Quaternion::identity(), Vector3::one() * scale),
                           Unlit(Color::white()));
        renderer->EndFrame();
        return renderer->LastFrameStats().triangles;
    };
    // At 3 m the sphere (radius 0.5) spans about 9 px of radius on this 64 px target; a tenth of it, 1.
    EXPECT_EQ(trianglesAt(1.0f), 24 * 15 * 2) << "large on screen: the mesh itself";
    // A sphere of 8 segments and 6 rings has two triangles per segment in each of the 4 inner
    // rings and one at either pole: 8 * (4 * 2 + 2) = 80.
    EXPECT_EQ(trianglesAt(0.1f), 8 * 5 * 2) << "small on screen: the coarser stand-in";
    renderer->SetCoarserMesh(fine, MeshHandle{}, 4.0f);
    EXPECT_EQ(trianglesAt(0.1f), 24 * 15 * 2) << "an invalid stand-in clears the link";
}

TEST_F(RendererTest, Draws2DQuadsAndTextOnTopInPixelSpace) {
    renderer->BeginFrame(FrontCamera());
    renderer->DrawMesh(Box(), Matrix4x4::identity(), Unlit(Color::red()));
    // Covers x 8 to 23 and y 4 to 11. The pixels read below are the first and last inside and
    // their neighbours outside, which exposes a shift by a single pixel.
    renderer->Draw2DQuad(Rect(8, 4, 16, 8), Color(0, 1, 0, 1));
    renderer->Draw2DQuad(Rect(8, 4, 16, 8), Color(0, 0, 1, 0.5f));  // later quads blend over earlier ones
    renderer->EndFrame();
    ExpectColor(renderer->ReadPixel(8, 4), Color(0, 0.5f, 0.5f), "first pixel of the quad");
    ExpectColor(renderer->ReadPixel(23, 11), Color(0, 0.5f, 0.5f), "last pixel of the quad");
    ExpectColor(renderer->ReadPixel(24, 11), Color::black(), "just right of the quad");
    ExpectColor(renderer->ReadPixel(8, 12), Color::black(), "just above the quad");

    struct Case {
        const char* text;
        TextAnchor anchor;
        Vector2 position;
    };
    // The anchors cover a corner, the middle and the opposite corner, and the middle case has
    // characters beyond ASCII.
    const Case cases[] = {
        {"abc", TextAnchor::LowerLeft, {4, 4}},
        {"减速", TextAnchor::MiddleCenter, {32, 32}},
        {"abc", TextAnchor::UpperRight, {60, 60}},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame(FrontCamera());
        renderer->DrawText(c.text, c.position, 16, Color::white(), c.anchor);
        renderer->EndFrame();
        Vector2 size = renderer->MeasureText(c.text, 16);
        // Splits the anchor into column and row, which relies on the anchors being numbered row by
        // row from the upper left. A right column moves the box left by its full width; a lower
        // row gives 1 - 0.5 * 2 = 0, so the box starts at the position itself.
        int column = int(c.anchor) % 3, row = int(c.anchor) / 3;
        float x0 = c.position.x - size.x * 0.5f * float(column),
              y0 = c.position.y - size.y * (1 - 0.5f * float(row));
        std::vector<uint8_t> px;
        int w, h, inside = 0, outside = 0;
        renderer->ReadPixels(px, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The text is white on black, so one channel is enough; faint edge pixels below
                // half brightness are not counted as ink.
                if (px[(y * w + x) * 4] < 128) continue;
                bool in = x >= x0 - 1 && x <= x0 + size.x + 1 && y >= y0 - 1 && y <= y0 + size.y + 1;
                (in ? inside : outside)++;
            }
        // Asks for a minimum of ink, since a text that drew nothing would otherwise pass the check
        // for ink outside the box.
        EXPECT_GT(inside, 15) << c.text;
        EXPECT_EQ(outside, 0) << c.text << ": ink outside the measured box";
    }
}

TEST_F(RendererTest, TexturedQuadsAreBottomRowFirstTurnAndClip) {
    // 2 x 2 texture, nearest filtering: rows given bottom first, as GL and the uv rect count them.
    const uint8_t texels[] = {255, 0, 0,   255, 0,   255, 0,   255,   // bottom: red, green
                              0,   0, 255, 255, 255, 255, 255, 255};  // top: blue, white
    TextureOptions nearest;
    // Linear filtering would blend the four texels across the enlarged quad, and the pixels near
    // the corners might no longer be pure colours.
    nearest.linear = false;
    int texture = renderer->CreateTexture(2, 2, texels, nearest);
    ASSERT_GT(texture, 0);
    EXPECT_EQ(renderer->TextureSize(texture), (Vector2Int{2, 2}));
    struct Case {
        float degrees;  // turned about the centre
        Color bottomLeft, bottomRight, topLeft, topRight;
    };
    const Color red = Color::red(), green = Color::green(), blue = Color::blue(), white = Color::white();
    // A positive angle turns the picture anticlockwise: at 90 degrees red moves from bottom left
    // to bottom right, and blue drops from top left into its place.
    for (const Case& c : {Case{0, red, green, blue, white}, Case{90, blue, red, white, green}}) {
        SCOPED_TRACE(c.degrees);
        renderer->BeginFrame(FrontCamera());
        renderer->Draw2DQuad(Rect(0, 0, kSize, kSize), c.degrees, Vector2{0.5f, 0.5f}, Color::white(),
                             texture);
        renderer->Push2DClip(Rect(0, 0, 40, 40));
        renderer->Push2DClip(Rect(20, 20, 40, 40));  // nested: only 20..40 survives
        // Black is drawn over the whole target, but the nested clips meet only in 20 to 40 on both
        // axes. So (30, 30) turns black while (10, 10), inside the outer clip alone, keeps the
        // texture.
        renderer->Draw2DQuad(Rect(0, 0, kSize, kSize), Color(0, 0, 0, 1));
        // One pop for each push, so that the second picture starts without a clip left over from
        // the first.
        renderer->Pop2DClip();
        renderer->Pop2DClip();
        renderer->EndFrame();
        ExpectColor(renderer->ReadPixel(5, 5), c.bottomLeft, "bottom-left");
        ExpectColor(renderer->ReadPixel(58, 5), c.bottomRight, "bottom-right");
        ExpectColor(renderer->ReadPixel(5, 58), c.topLeft, "top-left");
        ExpectColor(renderer->ReadPixel(58, 58), c.topRight, "top-right");
        ExpectColor(renderer->ReadPixel(30, 30), Color::black(), "inside both clips");
        ExpectColor(renderer->ReadPixel(10, 10), c.bottomLeft, "inside the outer clip only");
    }

    std::string error;
    // Failure is reported as id 0 plus a message naming the path, so a valid texture has an id
    // above 0.
    EXPECT_EQ(renderer->LoadTexture("/nonexistent/image.png", &error), 0);
    EXPECT_NE(error.find("/nonexistent/image.png"), std::string::npos) << error;
    {
        test::TempAssets dir;
        // Opening a FIFO for reading waits until somebody writes to it, so the loader has to look
        // at the file type before it opens the path, or the game would hang.
        test::FifoTrap fifo(dir.root() / "pipe.png");
        ASSERT_TRUE(fifo.Made());
        EXPECT_EQ(renderer->LoadTexture((dir.root() / "pipe.png").string(), &error), 0);
        EXPECT_NE(error.find("pipe.png: is not a regular file (a FIFO)"), std::string::npos) << error;
        EXPECT_FALSE(fifo.Sprung()) << "the image load opened the FIFO and waited on it";
    }
    renderer->DestroyTexture(texture);
    EXPECT_EQ(renderer->TextureSize(texture), (Vector2Int{0, 0}));
}

TEST_F(RendererTest, ScreenshotWritesTheFrameTopRowFirst) {
    // Resized after the renderer was created, so the picture must follow the context's current
    // size. Unequal sides also reveal a swap of width and height.
    context->Resize(48, 32);
    renderer->BeginFrame(FrontCamera(Color::blue()));
    renderer->Draw2DQuad(Rect(0, 0, 48, 8), Color::red());  // the bottom rows
    renderer->EndFrame();
    std::string path = testing::TempDir() + "render_screenshot.png";
    std::string error;
    ASSERT_TRUE(renderer->Screenshot(path, &error)) << error;
    int w = 0, h = 0, n = 0;
    // Asks for 3 channels whatever the file holds, which is what the index arithmetic in at()
    // depends on. The buffer belongs to the test and is released below.
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(img);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 32);
    auto at = [&](int x, int y) {
        return std::vector<int>{img[(y * w + x) * 3], img[(y * w + x) * 3 + 1], img[(y * w + x) * 3 + 2]};
    };
    EXPECT_EQ(at(5, 0), (std::vector<int>{0, 0, 255})) << "top row is the clear colour";
    // The quad covers rows 0 to 7 counted from the bottom, which are rows 24 to 31 of the image,
    // where the top row comes first.
    EXPECT_EQ(at(5, 31), (std::vector<int>{255, 0, 0})) << "bottom row is the 2D quad";
    stbi_image_free(img);
    std::remove(path.c_str());

    EXPECT_FALSE(renderer->Screenshot("/nonexistent/dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos) << error;
    // A full disk: the picture is not there, so it is not written.
    EXPECT_FALSE(renderer->Screenshot("/dev/full", &error));
    // On Linux this device can be opened but refuses every write for lack of space. The failure
    // shows up only while writing, or when buffered data is flushed, so checking the open alone
    // would miss it.
    EXPECT_NE(error.find("/dev/full: cannot write PNG (No space left on device)"), std::string::npos)
        << error;
}

TEST_F(RendererTest, MaterialTexturesLoadOnlyFromInsideTheResources) {
    // An image in resources/, the same image in a folder outside that a link inside points at.
    test::TempAssets assets;
    Resources::SetAssetRoot(assets.root());
    context->Resize(8, 8);
    renderer->BeginFrame(FrontCamera(Color::red()));
    renderer->EndFrame();
    std::string error;
    // Produces a real 8 x 8 PNG to load. With the copy made below, the symlink and the ".." case
    // both lead to a valid image, so a refusal there is about the path and not about a missing or
    // broken file.
    ASSERT_TRUE(renderer->Screenshot((assets.root() / "resources" / "tex.png").string(), &error)) << error;
    std::filesystem::create_directories(assets.root() / "outside");
    std::filesystem::copy_file(assets.root() / "resources" / "tex.png", assets.root() / "outside" / "tex.png");
    std::filesystem::create_directory_symlink(assets.root() / "outside", assets.root() / "resources" / "linked");
    struct Case {
        const char* texture;
        bool loads;
        const char* said;
    } cases[] = {
        {"tex.png", true, nullptr},
        {"linked/tex.png", false, "leads outside the resource root through a symlink"},
        {"../outside/tex.png", false, "contains a \"..\" component"},
        {"/etc/passwd", false, "is an absolute path"},
    };
    for (const Case& c : cases) {
        Material m;
        m.texture = c.texture;
        // A new capture for each case, so the count below covers only the messages of this one
        // load.
        ScopedLogCapture log;
        // Params resolves the texture name through the renderer; an id of 0 means that nothing was
        // loaded.
        EXPECT_EQ(m.Params(*renderer).textureId > 0, c.loads) << c.texture;
        if (c.said) {
            EXPECT_EQ(log.sink().Count(c.said), 1u) << c.texture;
        }
    }
    // A static call, so what it drops is shared between materials. The texture ids were made by
    // this test's renderer and would mean nothing to the next one.
    Material::ForgetTextures();
}

TEST_F(RendererTest, CullsOnlyMeshesWhollyOutsideTheView) {
    struct Case {
        const char* name;
        Matrix4x4 model;
        bool culled;
    };
    // The wide box is centred at x = 6 but starts at x = 1, inside the 1.73 m the view reaches at
    // that distance, so testing the centre alone would wrongly drop it. The last box spans z =
    // -3.4 to -2.4 and is cut by the near plane at -2.9.
    const Case cases[] = {
        {"behind the camera", Matrix4x4::Translate({0, 0, -6}), true},
        {"beyond the far plane", Matrix4x4::Translate({0, 0, 200}), true},
        {"far off to the side", Matrix4x4::Translate({40, 0, 0}), true},
        {"centre outside, big enough to reach in",
         Matrix4x4::TRS({6, 0, 0}, Quaternion::identity(), {10, 1, 1}), false},
        {"straddling the near plane", Matrix4x4::Translate({0, 0, -2.9f}), false},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame(FrontCamera());
        renderer->DrawMesh(Box(), c.model, Unlit(Color::white()));
        renderer->EndFrame();
        // One mesh is submitted, so it must appear in exactly one of the two counters.
        EXPECT_EQ(renderer->LastFrameStats().culled, c.culled ? 1 : 0) << c.name;
        EXPECT_EQ(renderer->LastFrameStats().meshDraws, c.culled ? 0 : 1) << c.name;
    }
}

TEST_F(RendererTest, StaleMeshHandlesDrawNothing) {
    MeshHandle mesh = renderer->UploadMesh(MeshData::Box());
    ASSERT_TRUE(renderer->IsValid(mesh));
    renderer->DestroyMesh(mesh);
    EXPECT_FALSE(renderer->IsValid(mesh));
    MeshHandle next = renderer->UploadMesh(MeshData::Sphere());
    // If the id were given out again, the old handle would silently draw the new sphere instead of
    // nothing.
    EXPECT_NE(next, mesh) << "ids are not reused";
    renderer->BeginFrame(FrontCamera());
    renderer->DrawMesh(mesh, Matrix4x4::identity(), Unlit(Color::white()));
    renderer->EndFrame();
    ExpectColor(Centre(), Color::black(), "destroyed mesh");
    // Broken data is refused with a message, not uploaded.
    MeshData broken = MeshData::Quad();
    // Index 99 lies beyond the quad's vertices. Two valid indices follow, so that the list still
    // forms whole triangles and the out-of-range index is the only thing to refuse.
    broken.indices.push_back(99);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(renderer->UploadMesh(broken));
}

}  // namespace
}  // namespace engine
