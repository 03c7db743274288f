// The 2D layer's indexed triangles and the ImGui overlay drawn through them, read back from an
// offscreen context.
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/render/DebugOverlay.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The size of the offscreen target. Pixels read by the tests must lie inside it, and the overlay
// test uses kH to turn ImGui's downward y into ReadPixel's upward one.
constexpr int kW = 200, kH = 160;

// Either pointer may be null after construction, with the reason in error. Tests skip when there
// is no context but fail when a context exists without a renderer. The renderer is built on the
// context and declared after it, so it is destroyed first.
struct Offscreen {
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    std::string error;
    Offscreen() {
        context = GraphicsContext::CreateOffscreen(kW, kH, &error);
        if (context) renderer = Renderer::Create(*context, &error);
    }
    // Clearing to black lets the tests take any brightness as something drawn. The caller ends the
    // frame with EndFrame before reading pixels.
    void Begin() {
        CameraParams camera;
        camera.clear = CameraParams::Clear::ColorAndDepth;
        camera.clearColor = Color::black();
        renderer->BeginFrame(camera);
    }
};

TEST(Draw2DTriangles, IndexedTrianglesPaintAndBadIndicesAreSkipped) {
    Offscreen o;
    if (!o.context) GTEST_SKIP() << "no GL context can be created here: " << o.error;
    ASSERT_TRUE(o.renderer) << o.error;
    o.Begin();
    const Color red = Color::red();
    std::vector<Vertex2D> v = {
        {{0, 0}, {0, 0}, red}, {{100, 0}, {0, 0}, red}, {{100, 100}, {0, 0}, red}, {{0, 100}, {0, 0}, red}};
    std::vector<uint32_t> idx = {0, 1, 2, 0,
                                 2, 9, 0};  // a good triangle, one past the vertices, a stray index
    o.renderer->Draw2DTriangles(v, idx);
    o.renderer->EndFrame();
    // Vertices 0, 1 and 2 cover the half of the square where x is greater than y. (80, 20) lies in
    // it, (20, 80) in the other half, and (150, 20) outside the square.
    EXPECT_GT(o.renderer->ReadPixel(80, 20).r, 0.9f) << "inside the drawn triangle";
    EXPECT_LT(o.renderer->ReadPixel(20, 80).r, 0.1f) << "the bad triangle is not drawn";
    EXPECT_LT(o.renderer->ReadPixel(150, 20).r, 0.1f);
}

TEST(DebugOverlay, AWindowIsDrawnAtItsPlaceWithItsText) {
    Offscreen o;
    if (!o.context) GTEST_SKIP() << "no GL context can be created here: " << o.error;
    ASSERT_TRUE(o.renderer) << o.error;
    DebugOverlay overlay;
    for (int frame = 0; frame < 2; ++frame) {  // ImGui sizes auto-resizing windows in their first frame
        o.Begin();
        // NewFrame has to precede the ImGui window calls, and Render follows End while the
        // renderer's frame is still open.
        overlay.NewFrame(kW, kH, 1.0f / 60);
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(120, 60));
        ImGui::SetNextWindowBgAlpha(1.0f);
        ImGui::Begin("stats", nullptr, ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoTitleBar);
        ImGui::TextUnformatted("WWWWWWWW");
        ImGui::End();
        overlay.Render(*o.renderer);
        o.renderer->EndFrame();
    }
    // Eight glyphs at two triangles each make 16 before the background is counted.
    EXPECT_GT(overlay.lastTriangles(), 10);
    // ImGui's (10, 10) from the top-left is (10, kH - 10) from the bottom-left.
    Color inside = o.renderer->ReadPixel(100, kH - 60);
    // The window spans 10 to 70 px from the top, so this point, 60 px down, is inside it but below
    // the single line of text.
    EXPECT_GT(inside.r + inside.g + inside.b, 0.05f) << "the window background";
    Color outside = o.renderer->ReadPixel(180, 20);
    EXPECT_LT(outside.r + outside.g + outside.b, 0.01f);
    bool text = false;
    // Scans the strip 15 to 30 px from the top, where the label sits. One bright pixel is enough,
    // so the test does not depend on the exact glyph shapes.
    for (int x = 14; x < 100 && !text; ++x)
        for (int y = kH - 30; y < kH - 14 && !text; ++y) text = o.renderer->ReadPixel(x, y).r > 0.8f;
    EXPECT_TRUE(text) << "the label's glyphs are white on the dark window";
}

}  // namespace
}  // namespace engine
