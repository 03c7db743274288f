// Safe-area fitting: anchors from the screen's safe area, the conform switches, every simulated
// phone in portrait and landscape (development mode only), change detection, screens that give no
// anchors, and a panel without a rect.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/SimulatedDevice.h"
#include "ui/UISafeArea.h"
#include "ui/WidgetRig.h"

using namespace engine;
using namespace cuff;

namespace {

// Restores the process-wide screen and development settings a test changes.
struct SafeRig : uitest::WidgetRig {
    // These settings are static and outlive the rig, so a simulated phone or safe area left set
    // would reach the next test in the process. Screen size isn't reset: tests that check anchors
    // set their own.
    ~SafeRig() {
        Screen::ClearSafeArea();
        Screen::SimulateDevice(nullptr);
        Application::isDevelopment = false;
        UISafeArea::Sim = SimDevice::None;
    }
    // Callers check the anchors straight after this returns, with no frame run, so the switches
    // have to be set before EndBatch. Logging is on because change detection is tested by counting
    // log lines.
    UISafeArea* Panel(bool conformX = true, bool conformY = true) {
        world.BeginBatch();
        GameObject* go = world.CreateGameObject("Panel", &root->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin({0, 0});
        rt->anchorMax({1, 1});
        rt->sizeDelta({0, 0});
        auto* s = go->AddComponent<UISafeArea>();
        s->ConformX = conformX;
        s->ConformY = conformY;
        s->Logging = true;
        world.EndBatch();
        return s;
    }
    static void ExpectAnchors(UISafeArea* s, Vector2 min, Vector2 max, const std::string& what) {
        EXPECT_NEAR(s->Panel->anchorMin().x, min.x, 1e-5) << what;
        EXPECT_NEAR(s->Panel->anchorMin().y, min.y, 1e-5) << what;
        EXPECT_NEAR(s->Panel->anchorMax().x, max.x, 1e-5) << what;
        EXPECT_NEAR(s->Panel->anchorMax().y, max.y, 1e-5) << what;
    }
};

TEST(SafeArea, AnchorsCoverTheSafeAreaOrTheWholeAxisWhenNotConformed) {
    SafeRig r;
    Screen::SetSize(1080, 2280);
    Screen::SetSafeArea(Rect(0, 0, 1080, 2200));
    r.ExpectAnchors(r.Panel(), {0, 0}, {1, 2200.0f / 2280}, "conformed");
    r.ExpectAnchors(r.Panel(true, false), {0, 0}, {1, 1}, "not up and down");
    // Rect holds x, y, width and height, so the top anchor is (30 + 2200) / 2280. The 60 pixels
    // cut off at each side must not show, as ConformX is off.
    Screen::SetSafeArea(Rect(60, 30, 960, 2200));
    r.ExpectAnchors(r.Panel(false, true), {0, 30.0f / 2280}, {1, 2230.0f / 2280}, "not across");
}

TEST(SafeArea, EverySimulatedPhoneFitsInPortraitAndLandscape) {
    SafeRig r;
    Application::isDevelopment = true;
    for (const SimulatedDevice& d : SimulatedDevices()) {
        Screen::SimulateDevice(&d);
        for (bool portrait : {true, false}) {
            // Devices store their upright size, so landscape swaps the two sides.
            int w = portrait ? d.width : d.height, h = portrait ? d.height : d.width;
            Screen::SetSize(w, h);
            const Rect& n = portrait ? d.portrait : d.landscape;
            // A fresh panel for each orientation takes its anchors at creation, so this doesn't
            // rest on change detection.
            UISafeArea* s = r.Panel();
            std::string what = std::string(d.name) + (portrait ? " portrait" : " landscape");
            r.ExpectAnchors(s, {n.x, n.y}, {n.x + n.width, n.y + n.height}, what);
            // The bounds catch a table entry that is far too small or covers the full screen,
            // which the anchor check would accept because it compares against the same table. By
            // the pixel areas in the next test, an iPhoneX keeps about 0.90 upright and 0.84 on
            // its side.
            EXPECT_GT(n.width * n.height, 0.8f) << what;
            EXPECT_LT(n.width * n.height, 1.0f) << what << ": a simulated phone has something to avoid";
        }
    }
}

TEST(SafeArea, TheSimulatedTablesGiveThePhonesPixelAreas) {
    SafeRig r;
    struct Case {
        SimDevice sim;
        int w, h;
        Rect pixels;
    };
    // iPhoneX upright loses 102 pixels at the low end of y and 2436 - 102 - 2202 = 132 at the high
    // end. In landscape the two Pixel entries lose 171 on opposite sides: LSL on the right (2960 -
    // 2789), LSR on the left.
    const Case cases[] = {{SimDevice::iPhoneX, 1125, 2436, Rect(0, 102, 1125, 2202)},
                          {SimDevice::iPhoneX, 2436, 1125, Rect(132, 63, 2172, 1062)},
                          {SimDevice::Pixel3XL_LSL, 2960, 1440, Rect(0, 0, 2789, 1440)},
                          {SimDevice::Pixel3XL_LSR, 2960, 1440, Rect(171, 0, 2789, 1440)},
                          {SimDevice::Pixel3XL_LSR, 1440, 2960, Rect(0, 0, 1440, 2789)}};
    UISafeArea* s = r.Panel();
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        UISafeArea::Sim = c.sim;
        Application::isDevelopment = false;
        EXPECT_EQ(s->GetSafeArea(), Rect(0, 0, float(c.w), float(c.h)))
            << "simulation is for development only";
        Application::isDevelopment = true;
        Rect got = s->GetSafeArea();
        EXPECT_NEAR(got.x, c.pixels.x, 0.01f);
        EXPECT_NEAR(got.y, c.pixels.y, 0.01f);
        EXPECT_NEAR(got.width, c.pixels.width, 0.01f);
        EXPECT_NEAR(got.height, c.pixels.height, 0.01f);
    }
}

TEST(SafeArea, AppliesOnlyOnChangeAndKeepsAnchorsWhenTheScreenGivesNone) {
    SafeRig r;
    ScopedLogCapture log;
    Screen::SetSize(1000, 2000);
    UISafeArea* s = r.Panel();
    s->refreshInUpdate = true;
    r.Frame();
    r.Frame();
    EXPECT_EQ(log.sink().Count("New safe area applied to Panel"), 1u) << "nothing changed after creation";
    EXPECT_TRUE(log.sink().Contains(
        "New safe area applied to Panel: x=0, y=0, w=1000, h=2000 on full extents w=1000, h=2000"));
    // The new anchors are 100 / 2000 = 0.05 and (100 + 1800) / 2000 = 0.95.
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    r.Frame();
    r.ExpectAnchors(s, {0, 0.05f}, {1, 0.95f}, "followed in update");
    Screen::SetSize(0, 0);
    r.Frame();
    r.ExpectAnchors(s, {0, 0.05f}, {1, 0.95f}, "a zero screen leaves them");
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea(Rect(0, std::numeric_limits<float>::quiet_NaN(), 1000, 1800));
    r.Frame();
    r.ExpectAnchors(s, {0, 0.05f}, {1, 0.95f}, "a NaN anchor leaves them");
    // One line each for creation, the moved area, the zero screen and the NaN area. The restored
    // size and the NaN area are set before a single frame, so they count as one change.
    EXPECT_EQ(log.sink().Count("New safe area applied to Panel"), 4u) << "logged even when nothing was set";
}

TEST(SafeArea, APanelWithoutARectLogsOnceAndSwitchesOffKeepingItsObject) {
    SafeRig r;
    ScopedLogCapture log;
    r.world.BeginBatch();
    GameObject* go = r.world.CreateGameObject("Bare", &r.root->transform());
    GameObject* child = r.world.CreateGameObject("Child", &go->transform());
    auto* s = go->AddComponent<UISafeArea>();
    // With refreshing on, the second frame would log again if the component hadn't switched itself
    // off.
    s->refreshInUpdate = true;
    r.world.EndBatch();
    r.Frame();
    r.Frame();
    EXPECT_EQ(log.sink().Count("Cannot apply safe area - no RectTransform found on Bare"), 1u);
    EXPECT_FALSE(s->enabled());
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_TRUE(Ref<GameObject>(child));
}

}  // namespace
