// Recordings of what the UI handed to its controls: the text form of `save` and `ui` lines, the
// controls' names, a headless level played through the screen (shop, options, pause, the success
// page's button) that replays to the same report and the same save, and a recording made before
// the UI was recorded, which still replays as it did.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/InputRecording.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SaveStore.h"
#include "engine/render/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/TempAssets.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

using cuff::InputRecording;
using engine::PointerEventKind;

namespace {

nlohmann::json ReportWithoutWall(const std::filesystem::path& file) {
    nlohmann::json r = nlohmann::json::parse(test::ReadFile(file), nullptr, false);
    EXPECT_TRUE(r.is_object()) << file;
    if (r.is_object()) r.erase("wall_seconds");
    return r;
}

TEST(UiRecording, SaveAndUiLinesRoundTripAndBrokenOnesAreNamed) {
    InputRecording r;
    r.build = "b";
    r.scene = "level0";
    r.save = R"({"Player Data":{"money":220,"outfit":""}})";
    for (int i = 0; i < 10; ++i) r.AddFrame(1.0f / 60);
    r.AddStep(true);
    r.ui.push_back(
        {3, PointerEventKind::Down, {0.25f, 1.0f / 3}, 1, engine::MoveDirection::None, "UIGame/Shop Button"});
    r.ui.push_back({3, PointerEventKind::Click, {}, 2, engine::MoveDirection::None, "UIGame/Shop Button"});
    r.ui.push_back({9, PointerEventKind::Move, {}, 1, engine::MoveDirection::Left, "A%2Fb[2]/c"});
    const std::string text = r.ToText();
    EXPECT_NE(text.find("\nsave {\"Player Data\":{\"money\":220,\"outfit\":\"\"}}\ndt "), std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "\nhold 0 1\nui 3 down 0.25 0.333333343 UIGame/Shop Button\nui 3 click 2 UIGame/Shop Button\n"
            "ui 9 move Left A%2Fb[2]/c\nsteps 1\n"),
        std::string::npos)
        << text;
    InputRecording back;
    std::string problem;
    ASSERT_TRUE(InputRecording::Parse(text, back, problem)) << problem;
    EXPECT_EQ(back.ui, r.ui);
    EXPECT_EQ(back.save, r.save);
    EXPECT_EQ(back.ToText(), text);

    auto swap = [&](const std::string& from, const std::string& to) {
        std::string s = text;
        return s.replace(s.find(from), from.size(), to);
    };
    const std::string save = "save {\"Player Data\":{\"money\":220,\"outfit\":\"\"}}";
    const std::string deep = "save " + std::string(600, '[') + std::string(600, ']');
    struct Case {
        const char* name;
        std::string text, problem;
    } cases[] = {
        {"save not an object", swap(save, "save [1]"), "line 6: the save must be one JSON object"},
        {"save not JSON", swap(save, "save {\"a\":"), "line 6: the save must be one JSON object"},
        {"save too deep", swap(save, deep), "line 6: the save must be one JSON object"},
        {"save after the frames", swap(save + "\ndt 0.0166666675 10", "dt 0.0166666675 10\n" + save),
         "line 7: \"save\" after the frames"},
        {"unknown kind", swap("ui 9 move", "ui 9 wave"),
         "line 11: expected \"ui FRAME enter|exit|up CONTROL\", "
         "\"ui FRAME down X Y CONTROL\", \"ui FRAME click COUNT "
         "CONTROL\" or \"ui FRAME move DIRECTION CONTROL\""},
        {"no control", swap("ui 9 move Left A%2Fb[2]/c", "ui 9 move Left"), ""},
        {"bad direction", swap("move Left", "move None"), ""},
        {"no click count", swap("click 2", "click 0"), ""},
        {"out of order", swap("ui 9 move", "ui 2 move"), "line 11: UI events must keep their order"},
        {"past the last frame", swap("ui 9 move", "ui 10 move"), "line 11: a UI event past the last frame"},
        {"hold after ui", swap("\nsteps 1", "\nhold 5 1\nsteps 1"), "line 12: \"hold\" after \"ui\""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(InputRecording::Parse(c.text, back, problem)) << c.name;
        if (!c.problem.empty()) {
            EXPECT_EQ(problem, c.problem) << c.name;
        }
    }
}

// Names stay apart where siblings share a name or a name holds the path's own signs.
TEST(UiRecording, ControlPathsNameOneElementEach) {
    engine::World world;
    engine::GameObject* a = world.CreateGameObject("Panel");
    engine::GameObject* a2 = world.CreateGameObject("Panel");
    engine::GameObject* odd = world.CreateGameObject("50% off/now [new]", &a2->transform());
    engine::GameObject* cards[3];
    for (auto*& c : cards) c = world.CreateGameObject("Card", &odd->transform());
    engine::GameObject* face = world.CreateGameObject("Face", &cards[2]->transform());
    world.CreateGameObject("Face", &a->transform());
    EXPECT_EQ(cuff::ControlPath(*face), "Panel[1]/50%25 off%2Fnow %5Bnew]/Card[2]/Face");
    for (engine::GameObject* go : {a, a2, odd, cards[0], cards[1], cards[2], face})
        EXPECT_EQ(cuff::FindControl(world, cuff::ControlPath(*go)), go) << cuff::ControlPath(*go);
    for (const char* missing :
         {"Panel[2]", "Panel/Card", "Panel[0]", "Panel[x]", "Panel[1]/50%2", "", "Nothing"})
        EXPECT_EQ(cuff::FindControl(world, missing), nullptr) << missing;
}

// The level played as a window feeds it: pointer samples and keys to the UI system, which passes
// presses on the open screen to the game.
class ScreenPlayer {
public:
    explicit ScreenPlayer(cuff::Options o) { started_ = run_.Start(o); }
    bool started() const { return started_; }
    engine::World& world() { return engine::World::Current(); }
    engine::UISystem& ui() { return engine::UISystem::Of(world()); }
    // Frames with the pointer resting where it is.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(false, false);
    }
    void Tap(const std::string& control) {
        engine::GameObject* go = cuff::FindControl(world(), control);
        ASSERT_TRUE(go) << control;
        pointer_ = ScreenOf(*go);
        Frame(true, false);
        Frame(false, true);
        Frames(40);  // pages slide in and out
    }
    void Hold(engine::Vector2 at) {
        pointer_ = at;
        Frame(true, false);
    }
    void Release() { Frame(false, true); }
    void Key(engine::Key k) {
        ui().KeyPressed(k);
        Frames(10);
    }
    // Frames until `done` holds, at most `limit`; whether it did.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame(false, false);
        }
        return done();
    }
    int Finish() { return run_.Finish(); }

private:
    void Frame(bool press, bool release) {
        if (press) held_ = true;
        if (release) held_ = false;
        ui().FeedPointer(pointer_, held_, press, release);
        EXPECT_TRUE(run_.Frame());
    }
    static engine::Vector2 ScreenOf(engine::GameObject& go) {
        engine::Canvas* root = nullptr;
        for (engine::Transform* t = &go.transform(); t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) root = c;
        return root->CanvasToScreen(go.GetComponent<engine::RectTransform>()->canvasRect().center());
    }
    cuff::GameRun run_;
    bool started_ = false;
    engine::Vector2 pointer_{270, 480};
    bool held_ = false;
};

cuff::Options Headless(const test::TempAssets& tmp, const std::string& name) {
    cuff::Options o;
    o.headless = true;
    o.assets = CUFF_ASSET_DIR;
    o.seed = 7;
    o.dataDir = (tmp.root() / (name + "-data")).string();
    o.report = (tmp.root() / (name + ".json")).string();
    return o;
}

const std::string kSaved =
    R"({"Player Data":{"enableHaptic":true,"enableSound":true,"level":1,"money":220,"outfit":"","owned":[],"qualityLevel":"Medium"}})";

// The shirt bought and worn, sound and haptics off, the quality changed, paused by the button and
// by Esc, the level won and the next one started from the success page: the replay, fed nothing,
// reports the same and ends with the same save, and leaves the data folder it was given alone.
TEST(UiRecording, ARunPlayedThroughTheScreenReplaysToTheSameReportAndSave) {
    test::TempAssets tmp;
    engine::ScopedLogCapture log;
    const std::string ui = "UIGame/AreaAdapter/";
    cuff::Options o = Headless(tmp, "played");
    o.record = (tmp.root() / "played.input").string();
    tmp.Write("played-data/save.json", kSaved);
    {
        ScreenPlayer p(o);
        ASSERT_TRUE(p.started());
        p.Frames(5);
        p.Tap(ui + "PageMenu/MenuContent/ButtonShop");
        p.Tap(ui + "PageShop/ShopContent/Panel/Card2/Face");  // LIME, 120
        p.Tap(ui + "PageShop/ShopContent/ButtonBack");
        p.Hold({270, 600});  // the open screen: the level starts
        p.Frames(60);
        p.Release();
        p.Tap(ui + "PageGame/OptionsButton");
        for (const char* c : {"SwitchSound", "SwitchHaptic", "ButtonQuality", "ButtonBack"})
            p.Tap(ui + "PageOptions/OptionsContent/" + c);
        p.Key(engine::Key::Escape);  // pause
        p.Key(engine::Key::Escape);  // and on again
        p.Tap(ui + "PageGame/PauseButton");
        p.Tap(ui + "PagePause/PauseContent/ButtonResume");
        p.Hold({270, 600});
        auto won = [] {
            cuff::UIGame* g = cuff::UIGame::instance.get();
            return g && g->pageSucceeded && g->pageSucceeded->State();
        };
        ASSERT_TRUE(p.FramesUntil(won, 6000));
        p.Frames(90);  // the page slides in
        p.Release();
        p.Tap(ui + "PageSucceeded/Panel/Replay");
        p.Frames(20);
        ASSERT_EQ(p.Finish(), 0);
    }
    engine::SaveStore::ResetDefault();
    nlohmann::json played =
        nlohmann::json::parse(test::ReadFile(tmp.root() / "played-data/save.json"))["Player Data"];
    // What the player did, or the replay below would prove nothing.
    EXPECT_EQ(played["outfit"], "shirt_green") << played.dump();
    EXPECT_EQ(played["enableSound"], false);
    EXPECT_EQ(played["enableHaptic"], false);
    EXPECT_EQ(played["qualityLevel"], "High");
    EXPECT_EQ(played["level"], 2);
    nlohmann::json report = ReportWithoutWall(o.report);
    EXPECT_EQ(report["result"], "running") << "the next level had begun";

    const std::string recording = test::ReadFile(o.record);
    InputRecording rec;
    std::string problem;
    ASSERT_TRUE(InputRecording::Parse(recording, rec, problem)) << problem;
    EXPECT_EQ(rec.save, kSaved);

    cuff::Options r = Headless(tmp, "replayed");
    r.replay = o.record;
    const std::string other = R"({"Player Data":{"money":5,"level":9}})";
    tmp.Write("replayed-data/save.json", other);
    log.sink().Clear();
    EXPECT_EQ(cuff::RunGame(r), 0);
    EXPECT_FALSE(log.sink().Contains("no UI control")) << "every event found its control";
    EXPECT_EQ(ReportWithoutWall(r.report), report);
    auto replayedSave = engine::SaveStore::Default().Load("Player Data");
    ASSERT_TRUE(replayedSave);
    EXPECT_EQ(nlohmann::json::parse(*replayedSave), played);
    EXPECT_EQ(test::ReadFile(tmp.root() / "replayed-data/save.json"), other)
        << "the player's own save is left alone";
    engine::SaveStore::ResetDefault();

    // The same run without its UI events, against the save it began with, is the replay of before:
    // the shirt is never bought.
    std::string withoutUi;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ui ", 0) != 0) withoutUi += line + "\n";
    r.replay = tmp.Write("no-ui.input", withoutUi).string();
    EXPECT_EQ(cuff::RunGame(r), 0);
    auto before = engine::SaveStore::Default().Load("Player Data");
    ASSERT_TRUE(before);
    EXPECT_EQ(nlohmann::json::parse(*before)["outfit"], "");
    engine::SaveStore::ResetDefault();
}

// A recording made by the build before the UI was recorded: its seed, its bot and its holds, no
// save and no UI. It replays against the data folder's save, to the report it gave when made.
TEST(UiRecording, ARecordingFromBeforeTheUiWasRecordedReplaysAsItDid) {
    test::TempAssets tmp;
    engine::ScopedLogCapture log;
    const std::string dir = std::string(CUFF_TEST_DIR) + "/app/recordings/";
    cuff::Options r = Headless(tmp, "old");
    r.seed.reset();
    r.replay = dir + "level0-seed3-0248e4f.input";
    EXPECT_EQ(cuff::RunGame(r), 0);
    EXPECT_EQ(ReportWithoutWall(r.report), ReportWithoutWall(dir + "level0-seed3-0248e4f.report.json"));
    // It played against the folder's save as it always did: the coins it collected are there.
    nlohmann::json saved =
        nlohmann::json::parse(test::ReadFile(tmp.root() / "old-data/save.json"), nullptr, false);
    EXPECT_EQ(saved["Player Data"]["money"], ReportWithoutWall(r.report)["money"]);
    engine::SaveStore::ResetDefault();
}

}  // namespace
