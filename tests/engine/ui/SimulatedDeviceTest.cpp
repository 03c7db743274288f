// Simulated phones: their table, the screen's safe area while one is simulated, and the mask of
// rounded corners and cut-out read back from an offscreen context.
#include <gtest/gtest.h>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SimulatedDevice.h"

namespace engine {
namespace {

// Walks the whole table, so a newly added phone is checked without touching this test.
TEST(SimulatedDevice, TheTableHoldsAtLeastFourPortraitPhonesFoundByExactName) {
    ASSERT_GE(SimulatedDevices().size(), 4u);
    for (const SimulatedDevice& d : SimulatedDevices()) {
        // Compares addresses, not contents: the lookup must return the table's own entry, and two
        // phones sharing a name could not both pass.
        EXPECT_EQ(FindSimulatedDevice(d.name), &d);
        EXPECT_GT(d.height, d.width) << d.name;
        // Both cut-out rects are fractions of the screen, 0 to 1 on each axis; the slack on the
        // far edges absorbs float rounding in x + width.
        for (const Rect& n : {d.portrait, d.landscape}) {
            EXPECT_GE(n.x, 0) << d.name;
            EXPECT_GE(n.y, 0) << d.name;
            EXPECT_LE(n.xMax(), 1.0f + 1e-6f) << d.name;
            EXPECT_LE(n.yMax(), 1.0f + 1e-6f) << d.name;
        }
        EXPECT_GT(d.cornerRadius, 0) << d.name;
        EXPECT_NE(d.cutout, CutoutShape::None) << d.name;
        EXPECT_NE(SimulatedDeviceNames().find(std::string(d.name)), std::string::npos);
    }
    EXPECT_EQ(FindSimulatedDevice("iphonex"), nullptr);
    EXPECT_EQ(FindSimulatedDevice(""), nullptr);
}

TEST(SimulatedDevice, TheScreenSafeAreaFollowsTheSimulatedPhoneAcrossResizes) {
    const SimulatedDevice* x = FindSimulatedDevice("iPhoneX");
    ASSERT_TRUE(x);
    // Screen's state is static and outlives a test, so an area left by an earlier one is dropped
    // first.
    Screen::ClearSafeArea();
    Screen::SimulateDevice(x);
    Screen::SetSize(1125, 2436);
    // In pixels from the bottom: 102 are kept free below, and 2436 - 102 - 2202 = 132 at the
    // cut-out end.
    EXPECT_NEAR(Screen::safeArea().y, 102, 0.01f);
    EXPECT_NEAR(Screen::safeArea().height, 2202, 0.01f);
    // Only the size changes here; turned to landscape, the 132 pixels move to the left side.
    Screen::SetSize(2436, 1125);
    EXPECT_NEAR(Screen::safeArea().x, 132, 0.01f);
    Screen::SimulateDevice(nullptr);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 2436, 1125));
    Screen::SetSize(540, 960);
}

TEST(SimulatedDevice, TheMaskBlacksOutCornersAndTheCutOutOnly) {
    constexpr int kW = 225, kH = 487;  // iPhone X at a fifth
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(kW, kH, &error);
    // A machine without GL skips the test, but a renderer that fails on a working context is an
    // error.
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_TRUE(renderer) << error;
    CameraParams camera;
    camera.clear = CameraParams::Clear::ColorAndDepth;
    // On a white clear, any dark pixel must come from the mask.
    camera.clearColor = Color::white();
    renderer->BeginFrame(camera);
    DrawSimulatedDevice(*FindSimulatedDevice("iPhoneX"), *renderer);
    renderer->EndFrame();
    auto black = [&](int x, int y) { return renderer->ReadPixel(x, y).r < 0.1f; };
    // Pixel y grows upwards, so kH - 2 is the top edge, where the cut-out sits in the middle.
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}, {kW / 2, kH - 2}})
        EXPECT_TRUE(black(x, y)) << x << "," << y;
    // These bound the mask: beside the cut-out at the top, (28, 483) stays white, and (25, 25)
    // lies inside the corner's curve.
    for (auto [x, y] : {std::pair{kW / 2, kH / 2}, {kW / 2, 2}, {2, kH / 2}, {kW / 8, kH - 4}, {25, 25}})
        EXPECT_FALSE(black(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace engine
