// Pages: delayed In/Out with the last call winning, deactivation after going out, State writes,
// the start-up event, inactive pages; the screen root's world-to-canvas conversion; the authored
// screen root with its success page and replay button.
#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioGameTypes.h"
#include "crowd/CrowdTypes.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "track/ArrestAndRopeCon.h"
#include "track/TrackTypes.h"
#include "tween/TweenTypes.h"
#include "ui/GameUITypes.h"
#include "ui/ScreenTypes.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

using namespace engine;
using namespace cuff;

namespace {

// Each simulated frame lasts 20 ms, so a wait of 0.2 s is ten frames and the 75 frames in the
// screen-root test make 1.5 s.
constexpr float kDt = 0.02f;

// One world holding one object with a UIPage, plus counters of its In and Out events. Time passes
// only through world.Frame, directly or through Run, so a test can look at the page between two
// delays. The listeners capture this, so a Page has to stay where it was constructed.
struct Page {
    int ins = 0, outs = 0;  // before the world: listeners run during teardown
    World world;
    GameObject* go;
    UIPage* page;

    explicit Page(std::function<void(UIPage&)> setup = {}, bool active = true) {
        world.BeginBatch();
        go = world.CreateGameObject("Page");
        page = go->AddComponent<UIPage>();
        // The setup runs inside the batch, so the delays and flags are in place before the pending
        // starts run.
        if (setup) setup(*page);
        go->SetActive(active);
        world.EndBatch();
        // The counters are attached before RunPendingStarts, otherwise an event raised at start-up
        // would go uncounted; the triggerInOnStart case expects ins to be 1 straight after
        // construction.
        page->onIn.AddListener([this] { ++ins; });
        page->onOut.AddListener([this] { ++outs; });
        world.RunPendingStarts();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, since the cast alone would drop a whole
        // frame when the division lands just under an integer. For 0.3 s this gives 15 frames.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world.Frame(kDt);
    }
};

}  // namespace

// In is asked at 0 s and would land at 0.5 s. Out, asked at 0.2 s with a 0.3 s delay, is due at
// that same moment, so the checks at 0.4 s and 0.6 s sit on either side of it.
TEST(UIPageTest, OutBeforeTheInDelayCancelsTheIn) {
    Page p([](UIPage& pg) {
        pg.delayIn = 0.5f;
        pg.delayOut = 0.3f;
    });
    p.page->In();
    p.Run(0.2f);
    p.page->Out();
    p.Run(0.2f);
    EXPECT_EQ(p.outs, 0) << "still waiting for delayOut";
    p.Run(0.2f);
    EXPECT_EQ(p.outs, 1);
    // This runs on to 1.6 s, long past the time the first In was due, so a late landing would show
    // up in the count.
    p.Run(1.0f);
    EXPECT_EQ(p.ins, 0) << "the cancelled In never lands";
    EXPECT_FALSE(p.page->State());

    // A chain of calls: only the last one has any effect.
    p.page->In();
    // No frame passes between these three calls. The 1 s run outlasts both delays, so outs staying
    // at 1 shows the middle Out was dropped, not just late.
    p.page->Out();
    p.page->In();
    p.Run(1.0f);
    EXPECT_EQ(p.ins, 1);
    EXPECT_EQ(p.outs, 1);
    EXPECT_TRUE(p.page->State());
}

// Both ways in raise the event only after delayIn, here 0.4 s, checked at 0.2 s and 0.5 s. They
// differ in the flag: State(true) reads true at once, while In leaves it false until the delay is
// over.
TEST(UIPageTest, StateWriteIsImmediateInWaitsForItsDelay) {
    struct Case {
        bool viaState;
        bool readsAtOnce;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        Page p([](UIPage& pg) { pg.delayIn = 0.4f; });
        if (c.viaState)
            p.page->State(true);
        else
            p.page->In();
        EXPECT_EQ(p.page->State(), c.readsAtOnce) << c.viaState;
        p.Run(0.2f);
        EXPECT_EQ(p.page->State(), c.readsAtOnce);
        EXPECT_EQ(p.ins, 0);
        p.Run(0.3f);
        EXPECT_TRUE(p.page->State());
        EXPECT_EQ(p.ins, 1);
    }
}

// In never changes the page before it returns, even with no delay set; the event and the flag
// arrive with the next frame. Code that calls In must not expect State to be true on the following
// line.
TEST(UIPageTest, ZeroDelayStillChangesOutsideTheCall) {
    Page p;
    p.page->In();
    EXPECT_EQ(p.ins, 0);
    EXPECT_FALSE(p.page->State());
    p.world.Frame(kDt);
    EXPECT_EQ(p.ins, 1);
    EXPECT_TRUE(p.page->State());
    // Asking an in page in again replays the whole routine.
    p.page->In();
    p.world.Frame(kDt);
    // The event fires again although State was already true, so In listeners have to cope with
    // repeats.
    EXPECT_EQ(p.ins, 2);
}

// The 1 s of delayDisactive counts from the Out landing in the first frame. The page is still
// active about 0.6 s later, and the further 1 s run passes the deadline unless In has cancelled
// it.
TEST(UIPageTest, DeactivationAfterGoingOutUnlessAskedInAgain) {
    for (bool askInAgain : {false, true}) {
        Page p([](UIPage& pg) {
            pg.disactiveWhenOut = true;
            pg.delayDisactive = 1;
        });
        p.page->Out();
        p.world.Frame(kDt);
        ASSERT_EQ(p.outs, 1);
        p.Run(0.6f);
        EXPECT_TRUE(p.go->activeSelf()) << "not before delayDisactive";
        if (askInAgain) p.page->In();
        p.Run(1.0f);
        EXPECT_EQ(p.go->activeSelf(), askInAgain);
        EXPECT_EQ(p.ins, askInAgain ? 1 : 0);
    }
}

TEST(UIPageTest, AnOutListenerAskingInAgainWins) {
    // The listener cancels the routine that is raising the event, and the deactivation it started.
    Page p([](UIPage& pg) {
        pg.disactiveWhenOut = true;
        pg.delayDisactive = 0.1f;
    });
    bool asked = false;
    p.page->onOut.AddListener([&] {
        // The flag limits the listener to one In, so a later Out would not be answered again.
        if (!asked) {
            asked = true;
            p.page->In();
        }
    });
    p.page->Out();
    // One second is ten times delayDisactive, so a deactivation that had survived the In would
    // have switched the object off by now.
    p.Run(1.0f);
    EXPECT_TRUE(p.go->activeSelf());
    EXPECT_EQ(p.outs, 1);
    EXPECT_EQ(p.ins, 1);
    EXPECT_TRUE(p.page->State());
}

TEST(UIPageTest, StartUpEventAndInactivePages) {
    struct Case {
        const char* what;
        bool triggerInOnStart, activeWhenIn, startActive, callIn;
        // Total In events expected by the end, whether raised at start-up or by the In call.
        int ins;
        bool activeAfter, state;
    } cases[] = {
        // The start-up event only: no state, no activation.
        {"triggerInOnStart", true, true, true, false, 1, true, false},
        {"no start-up event", false, true, true, false, 0, true, false},
        // An inactive page cannot run its routine, unless In activates it first.
        {"inactive, stays out", false, false, false, true, 0, false, false},
        {"inactive, activeWhenIn", false, true, false, true, 1, true, true},
    };
    for (const Case& c : cases) {
        Page p(
            [&](UIPage& pg) {
                pg.triggerInOnStart = c.triggerInOnStart;
                pg.activeWhenIn = c.activeWhenIn;
            },
            c.startActive);
        // Nothing has called In yet, so a count of 1 here can come only from the start-up event,
        // which leaves State false.
        EXPECT_EQ(p.ins, c.triggerInOnStart ? 1 : 0) << c.what;
        EXPECT_FALSE(p.page->State()) << c.what;
        if (c.callIn) p.page->In();
        p.Run(0.5f);
        if (!c.startActive && !c.activeWhenIn) {
            p.go->SetActive(true);  // coming back later does not resume a routine that never ran
            p.Run(0.5f);
        }
        EXPECT_EQ(p.ins, c.ins) << c.what;
        EXPECT_EQ(p.page->State(), c.state) << c.what;
        // The remaining case was activated by the test itself just above, so its active flag says
        // nothing about the page.
        if (c.startActive || c.activeWhenIn) {
            EXPECT_EQ(p.go->activeSelf(), c.activeAfter) << c.what;
        }
    }
}

TEST(UIGameTest, WorldToCanvasAtTheCentreAndTheCorners) {
    uitest::RegisterScreenTypes();
    // The screen's aspect is 0.6 and the canvas's 540 / 960 = 0.5625, so each axis needs its own
    // scale; one shared factor would miss the corners.
    Camera::SetScreenSize(600, 1000);
    World world;
    world.BeginBatch();
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->transform().position({3, 4, -5});
    camGo->transform().rotation(Quaternion::Euler(10, 20, 0));
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* holder = world.CreateGameObject("CameraManager");
    auto* cm = holder->AddComponent<CameraManager>();
    GameObject* root = world.CreateGameObject("UIGame");
    auto* rt = root->AddComponent<RectTransform>();
    rt->sizeDelta({540, 960});
    auto* ui = root->AddComponent<UIGame>();
    world.EndBatch();
    EXPECT_EQ(UIGame::instance.get(), ui);
    EXPECT_EQ(ui->WorldToCanvas({1, 2, 3}), Vector2(0, 0)) << "no camera yet";
    // The camera is assigned only after the zero result was checked, and the same UIGame must pick
    // it up on its next conversion.
    cm->main = cam;

    struct Case {
        Vector2 viewport, canvas;
    } cases[] = {{{0.5f, 0.5f}, {0, 0}}, {{0, 0}, {-270, -480}}, {{1, 1}, {270, 480}}, {{1, 0}, {270, -480}}};
    // Each viewport point is pushed 12 units out from the moved and turned camera, then converted
    // back. The expected value is (viewport - 0.5) times the canvas size: (1, 0) gives (0.5 * 540,
    // -0.5 * 960) = (270, -480).
    for (const Case& c : cases) {
        Vector3 world3 = cam->ViewportToWorldPoint({c.viewport.x, c.viewport.y, 12});
        Vector2 got = ui->WorldToCanvas(world3);
        EXPECT_NEAR(got.x, c.canvas.x, 0.05f) << c.viewport.x << "," << c.viewport.y;
        EXPECT_NEAR(got.y, c.canvas.y, 0.05f) << c.viewport.x << "," << c.viewport.y;
    }
}

// The authored screen root, placed by a scene with the replay binding: nine pages, a progress bar,
// and a success page that slides in, shows the caged count and replays on a click.
TEST(UIGameTest, AuthoredScreenRootSucceedsAndReplays) {
    // The component types have to be registered before the scene file that uses them is loaded.
    uitest::RegisterScreenTypes();
    Screen::SetSize(1080, 1920);
    Camera::SetScreenSize(1080, 1920);
    World world;
    UISystem& uiSystem = UISystem::Of(world);
    TweenSystem::Of(world);
    // Starts at -1 so that a recorded index 0 can be told from no load at all.
    int loaded = -1;
    // Stands in for real scene loading: it records the requested index and reports success, so the
    // world under test stays in place after the click.
    world.SetSceneLoader([&](World&, int index, std::string&) {
        loaded = index;
        return true;
    });
    LoadSceneFile(world, std::string(CUFF_TEST_DIR) + "/ui/data/success_scene.json");
    world.RunPendingStarts();

    UIGame* ui = UIGame::instance.get();
    ASSERT_NE(ui, nullptr);
    // The order matters below: index 4 is the game page, the one expected to be active.
    Ref<UIPage> pages[] = {ui->pageMenu,  ui->pageOptions, ui->pageLevels,    ui->pageShop,    ui->pageGame,
                           ui->pagePause, ui->pageFailed,  ui->pageSucceeded, ui->pageAdFailed};
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(pages[i]) << "page " << i;
        // Comparing with every earlier page catches two fields bound to the same object.
        for (int j = 0; j < i; ++j) EXPECT_NE(pages[i].get(), pages[j].get());
        EXPECT_EQ(pages[i]->gameObject()->activeSelf(), i == 4) << "only the game page shows at the start";
    }
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->Fill);
    EXPECT_EQ(gm->Fill->type, ImageType::Filled);

    // Set before the page is asked in, so that its label has this count to show.
    ArrestAndRopeCon::instance->caged = 4;
    UIPage* success = ui->pageSucceeded.get();
    success->In();
    for (int i = 0; i < 75; ++i) world.Frame(kDt);
    EXPECT_TRUE(success->State());
    Transform* panel = success->transform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->localPosition().y, 0, 0.5f) << "slid in";
    Text* caged = panel->Find("Caged")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(caged->text, "Prisoners caged: 4");

    auto* replay = panel->Find("Replay")->gameObject()->GetComponent<RectTransform>();
    // The button's centre is worked out in canvas units and then converted, because the pointer is
    // given in screen coordinates.
    Rect r = replay->canvasRect();
    Vector2 at = replay->rootCanvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    // Press and release each get a frame of their own, so the UI system sees the button go down
    // and come up at the same point.
    uiSystem.SetPointer(at, true);
    world.Frame(kDt);
    uiSystem.SetPointer(at, false);
    world.Frame(kDt);
    EXPECT_EQ(loaded, 0) << "the replay button reloads build scene 0";
}
