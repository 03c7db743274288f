// The level's screen with the widgets placed and bound exactly as the level scene does (the
// generator's tools/level/ui_entries.json, beside a level controller, the finale and a camera
// holder): the pause button and page stopping the game clock until resume or replay, options
// from the pause page and from the game page, pages that cover the game pausing it and keeping
// presses from the HUD and the game's input, the options switches driving the sound and haptic
// services and the saved record and showing it whenever the page opens, the quality switch, Esc
// (the shop too), the click-circle area and the prisoner counter on the game page, the start menu
// and the shop's cards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "WidgetRig.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "crowd/CrowdTypes.h"
#include "engine/core/Application.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/DataManager.h"
#include "game/GameManager.h"
#include "game/GamePause.h"
#include "game/ShopCatalog.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "tween/TweenScale.h"
#include "game/GameTypes.h"
#include "support/TempAssets.h"
#include "track/ArrestAndRopeCon.h"
#include "track/TrackTypes.h"
#include "ui/UIButtonSwitch.h"
#include "ui/UIGame.h"
#include "ui/UIOptionsLink.h"
#include "ui/UIPage.h"
#include "ui/UIPause.h"

using namespace engine;
using cuff::UIButtonSwitch;
using uitest::WidgetRig;

namespace {

// The level's screen entries after the objects they are bound to, as one scene file; with a
// crowd, the level has something to start and waits for its first hold.
std::string LevelScreenScene(bool crowd = false) {
    std::ifstream in(std::string(CUFF_TEST_DIR) + "/../tools/level/ui_entries.json");
    std::stringstream entries;
    entries << in.rdbuf();
    std::string list = entries.str();
    EXPECT_EQ(list.find('['), 0u) << "ui_entries.json holds a list of scene objects";
    return R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager",
                                                "Fill": "UIGame/AreaAdapter/PageGame/ProgressBar/Fill"}]},
        {"name": "Finale", "components": [{"type": "ArrestAndRopeCon"}]},
        )" + std::string(crowd ? R"({"name": "Crowd", "components": [{"type": "PlayersMove"}]},)" : "") + R"(
        {"name": "CameraManager", "components": [{"type": "PostProcessVolume"},
                                                 {"type": "CameraManager", "postProcessVolume": "CameraManager"}]},
        )" + list.substr(1) + "}";
}

// The scene above on the widget rig's world (its silent sound service stands in for the
// template's), with a scene loader that records replays.
struct LevelScreen {
    explicit LevelScreen(const test::TempAssets& store, bool crowd = false) {
        cuff::GamePause::Reset();
        Input::Reset();
        SaveStore::SetDefault(store.root() / "data");
        RegisterCoreTypes();
        RegisterRenderTypes();
        RegisterRenderEffectTypes();
        cuff::RegisterGameTypes();
        cuff::RegisterCrowdTypes();
        cuff::RegisterTrackTypes();
        Camera::SetScreenSize(1080, 1920);
        TweenSystem::Of(r.world);
        r.world.SetSceneLoader([this](World&, int index, std::string&) {
            replays.push_back(index);
            return true;
        });
        LoadSceneFile(r.world, store.Write("level_screen.json", LevelScreenScene(crowd)).string());
        r.world.RunPendingStarts();
        ui = cuff::UIGame::instance.get();
    }
    ~LevelScreen() {
        cuff::GamePause::Reset();
        cuff::DataManager::runQuality.reset();
        Input::Reset();
    }
    GameObject* At(const std::string& path) const {
        Transform* t = ui->transform().Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject() : nullptr;
    }
    UIButtonSwitch* Switch(const char* name) const {
        return At(std::string("AreaAdapter/PageOptions/OptionsContent/") + name)
            ->GetComponent<UIButtonSwitch>();
    }
    // The centre of an element, in canvas units from the canvas centre.
    Vector2 CentreOf(const std::string& path) const {
        return At(path)->GetComponent<RectTransform>()->canvasRect().center();
    }
    void TapOn(const std::string& path) { r.Tap(CentreOf(path)); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) r.Frame();
    }
    float timeScale() { return r.world.time().timeScale; }
    Vector2 ScreenOf(const std::string& path) const { return r.ScreenOf(CentreOf(path)); }
    // A press as the window delivers it: to the UI, and to the game's input unless the UI takes it.
    void Press(const std::string& path) { r.ui->FeedPointer(ScreenOf(path), true, true, false); }
    void Release(const std::string& path) { r.ui->FeedPointer(ScreenOf(path), false, false, true); }
    void PressKey(engine::Key k) {
        r.ui->KeyPressed(k);
        r.Frame();
    }
    bool PageIn(const Ref<cuff::UIPage>& page) const {
        return page && page->gameObject()->activeInHierarchy() && page->State();
    }
    float CheckAlpha(const char* sw) const {
        return At(std::string("AreaAdapter/PageOptions/OptionsContent/") + sw + "/Check")->GetComponent<Image>()->color.a;
    }
    std::string QualityLabel() const {
        return At("AreaAdapter/PageOptions/OptionsContent/ButtonQuality/Label")->GetComponent<Text>()->text;
    }
    cuff::PlayerData* record() const { return cuff::DataManager::PlayerData(); }

    std::vector<int> replays;  // before the rig's world
    WidgetRig r;
    cuff::UIGame* ui = nullptr;
};

}  // namespace

TEST(LevelScreenWidgets, PauseStopsTheGameClockUntilResumeAndReplayLiftsIt) {
    test::TempAssets store;
    LevelScreen s(store);
    ASSERT_TRUE(s.ui);
    GameObject* page = s.At("AreaAdapter/PagePause");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->activeSelf());

    s.TapOn("AreaAdapter/PageGame/PauseButton");
    s.Run(0.1f);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_TRUE(s.ui->pagePause->State());
    EXPECT_EQ(s.timeScale(), 0);

    s.TapOn("AreaAdapter/PagePause/PauseContent/ButtonResume");
    EXPECT_EQ(s.timeScale(), 1);
    s.Run(1);
    EXPECT_FALSE(page->activeSelf()) << "out and hidden again";

    s.TapOn("AreaAdapter/PageGame/PauseButton");
    s.Run(0.1f);
    ASSERT_EQ(s.timeScale(), 0);
    s.TapOn("AreaAdapter/PagePause/PauseContent/ButtonReplay");
    s.Run(0.1f);
    EXPECT_EQ(s.replays, std::vector<int>{0});
    EXPECT_EQ(s.timeScale(), 1) << "the next level does not start frozen";
}

TEST(LevelScreenWidgets, OptionsSwitchesDriveTheServicesAndTheChoiceSurvivesARestart) {
    test::TempAssets store;
    {
        LevelScreen s(store);
        UIButtonSwitch* sound = s.Switch("SwitchSound");
        UIButtonSwitch* haptic = s.Switch("SwitchHaptic");
        ASSERT_TRUE(sound && haptic);
        EXPECT_TRUE(sound->State()) << "no saved record yet: the defaults, both on";
        EXPECT_TRUE(haptic->State());
        cuff::AudioManager* audio = s.r.audio.manager;
        EXPECT_FLOAT_EQ(audio->MusicVolume(), 1);

        s.TapOn("AreaAdapter/PageGame/OptionsButton");
        s.Run(0.1f);
        ASSERT_TRUE(s.ui->pageOptions->State());
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/SwitchSound");
        EXPECT_FALSE(sound->State());
        EXPECT_FLOAT_EQ(audio->MusicVolume(), 0);
        EXPECT_FLOAT_EQ(audio->SfxVolume(), 0);
        EXPECT_FLOAT_EQ(audio->EnvVolume(), 0);
        EXPECT_FALSE(s.record()->enableSound);
        EXPECT_TRUE(cuff::HapticManager::Instance()->enabled());

        s.Run(0.5f);
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/SwitchHaptic");
        EXPECT_FALSE(cuff::HapticManager::Instance()->enabled());
        EXPECT_FALSE(s.record()->enableHaptic);
        int pulses = s.r.HapticCount();
        s.Run(0.5f);
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/SwitchHaptic");
        EXPECT_EQ(s.r.HapticCount(), pulses) << "the press pulses before the switch turns the service on";
        EXPECT_TRUE(cuff::HapticManager::Instance()->enabled());
        s.Run(0.5f);
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/SwitchHaptic");
        EXPECT_FALSE(cuff::HapticManager::Instance()->enabled());

        s.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonBack");
        s.Run(1);
        EXPECT_FALSE(s.At("AreaAdapter/PageOptions")->activeSelf());
    }
    {
        LevelScreen restarted(store);  // a new world: fresh assets and services, the same save file
        EXPECT_FALSE(restarted.record()->enableSound);
        EXPECT_FALSE(restarted.record()->enableHaptic);
        EXPECT_FALSE(restarted.Switch("SwitchSound")->State());
        EXPECT_FALSE(restarted.Switch("SwitchHaptic")->State());
        EXPECT_FLOAT_EQ(restarted.r.audio.manager->MusicVolume(), 0) << "applied to this scene's service";
        EXPECT_FALSE(cuff::HapticManager::Instance()->enabled());
    }
}

TEST(LevelScreenWidgets, TheRecordIsReadFromTheStoreOncePerAsset) {
    test::TempAssets store;
    LevelScreen s(store);
    cuff::PlayerData* record = s.record();
    ASSERT_TRUE(record);
    record->money = 40;  // earned this session, not saved yet
    EXPECT_FALSE(cuff::UIOptionsLink::LoadSavedOnce(*record));
    EXPECT_EQ(record->money, 40) << "a later scene's options must not roll the record back";
}

TEST(LevelScreenWidgets, TheGamePageShowsClickCirclesAndThePrisonerCount) {
    test::TempAssets store;
    LevelScreen s(store);
    Transform* canvas =
        s.r.world.Find("ClickCircleCanvas") ? &s.r.world.Find("ClickCircleCanvas")->transform() : nullptr;
    ASSERT_TRUE(canvas);
    GameObject* circle = canvas->Find("ClickCircleArea/ClickCircle")->gameObject();
    auto* img = circle->GetComponent<Image>();
    EXPECT_EQ(img->color.a, 0) << "hidden until pressed";
    s.r.Tap({300, -400});
    EXPECT_NEAR(circle->transform().localPosition().x, 300, 0.01f);
    EXPECT_NEAR(circle->transform().localPosition().y, -400, 0.01f);
    EXPECT_GT(img->color.a, 0.1f) << "shown, fading";
    s.Run(1);
    EXPECT_NEAR(img->color.a, 0, 1e-4f);

    Text* count = s.At("AreaAdapter/PageGame/PrisonerCounter/Count")->GetComponent<Text>();
    EXPECT_EQ(count->text, "0");
    GameObject* enemy = s.r.world.CreateGameObject("Enemy");
    cuff::ArrestAndRopeCon::instance->AddEnemy(&enemy->transform());
    s.r.Frame();
    EXPECT_EQ(count->text, "1");
}

TEST(LevelScreenWidgets, OptionsFromThePausePageStackAboveItAndBackKeepsTheGamePaused) {
    test::TempAssets store;
    LevelScreen s(store);
    s.TapOn("AreaAdapter/PageGame/PauseButton");
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pagePause));
    s.TapOn("AreaAdapter/PagePause/PauseContent/ButtonOptions");
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pageOptions)) << "the pause page's OPTIONS opens the options page";
    EXPECT_EQ(s.timeScale(), 0);
    // Drawn and hit above the pause page: the pause page's Replay lies under the options page.
    EXPECT_TRUE(s.r.ui->TakesPress(s.ScreenOf("AreaAdapter/PagePause/PauseContent/ButtonReplay")));
    s.TapOn("AreaAdapter/PagePause/PauseContent/ButtonReplay");
    s.Run(0.1f);
    EXPECT_TRUE(s.replays.empty()) << "covered by the options page";

    s.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonBack");
    s.Run(1);  // game time stands still; the page goes out and off on real time
    EXPECT_FALSE(s.At("AreaAdapter/PageOptions")->activeSelf());
    EXPECT_TRUE(s.PageIn(s.ui->pagePause));
    EXPECT_EQ(s.timeScale(), 0) << "still under the pause page";
    s.TapOn("AreaAdapter/PagePause/PauseContent/ButtonResume");
    EXPECT_EQ(s.timeScale(), 1);
}

TEST(LevelScreenWidgets, PagesThatCoverTheGameStopItAndKeepPressesFromTheHudAndTheGame) {
    test::TempAssets store;
    LevelScreen s(store);
    // The game area: a press there is the game's (and shows a click circle).
    s.Press("AreaAdapter/PageGame/Background");
    EXPECT_TRUE(Input::pointerHeld());
    s.Release("AreaAdapter/PageGame/Background");
    s.r.Frame();
    // A HUD button takes its press: the crowd does not speed up while the player taps pause.
    s.Press("AreaAdapter/PageGame/OptionsButton");
    EXPECT_FALSE(Input::pointerHeld());
    s.r.Frame();
    s.Release("AreaAdapter/PageGame/OptionsButton");
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pageOptions));
    EXPECT_EQ(s.timeScale(), 0) << "the options page stops the game";
    double frozen = s.r.world.time().time;
    s.Press("AreaAdapter/PageGame/Background");  // on the page's background, over the game area
    EXPECT_FALSE(Input::pointerHeld()) << "a press on a page never reaches the game";
    s.r.Frame();
    s.Release("AreaAdapter/PageGame/Background");
    s.TapOn("AreaAdapter/PageGame/PauseButton");  // the HUD under the page
    s.Run(0.5f);
    EXPECT_FALSE(s.PageIn(s.ui->pagePause)) << "the HUD is inert behind a page";
    EXPECT_EQ(s.r.world.time().time, frozen);
    s.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonBack");
    EXPECT_EQ(s.timeScale(), 1);

    // Behind the success page the HUD's buttons do nothing either.
    s.ui->pageSucceeded->In();
    s.Run(1);
    ASSERT_TRUE(s.PageIn(s.ui->pageSucceeded));
    s.TapOn("AreaAdapter/PageGame/PauseButton");
    s.TapOn("AreaAdapter/PageGame/OptionsButton");
    s.PressKey(engine::Key::Escape);
    s.Run(0.5f);
    EXPECT_FALSE(s.ui->pagePause->State());
    EXPECT_FALSE(s.ui->pageOptions->State());
    EXPECT_FALSE(s.At("AreaAdapter/PagePause")->activeSelf());
    EXPECT_EQ(s.timeScale(), 1);
}

TEST(LevelScreenWidgets, CoveringPagesAreDrawnAboveTheHud) {
    test::TempAssets store;
    LevelScreen s(store);
    // Canvases draw their elements in hierarchy order: the game page comes first.
    Transform* area = &s.At("AreaAdapter")->transform();
    int hud = s.At("AreaAdapter/PageGame")->transform().GetSiblingIndex();
    for (int i = 0; i < area->childCount(); ++i) {
        GameObject* page = area->GetChild(i)->gameObject();
        if (page->name() != "PageGame") {
            EXPECT_GT(i, hud) << page->name() << " is drawn under the HUD";
        }
    }
    EXPECT_EQ(hud, 0);
}

TEST(LevelScreenWidgets, SwitchesShowTheSavedStateWheneverTheOptionsPageOpens) {
    test::TempAssets store;
    {
        LevelScreen s(store);
        s.TapOn("AreaAdapter/PageGame/OptionsButton");
        s.Run(0.5f);
        EXPECT_NEAR(s.CheckAlpha("SwitchSound"), 1, 1e-3f) << "saved on (the default): shown on";
        EXPECT_NEAR(s.CheckAlpha("SwitchHaptic"), 1, 1e-3f);
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/SwitchSound");
        s.Run(0.5f);
        EXPECT_NEAR(s.CheckAlpha("SwitchSound"), 0.15f, 1e-3f) << "turning it off shows at once";
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonBack");
        s.Run(1);
        s.TapOn("AreaAdapter/PageGame/OptionsButton");
        s.Run(0.5f);
        EXPECT_NEAR(s.CheckAlpha("SwitchSound"), 0.15f, 1e-3f);
        EXPECT_NEAR(s.CheckAlpha("SwitchHaptic"), 1, 1e-3f);
    }
    LevelScreen restarted(store);
    restarted.TapOn("AreaAdapter/PageGame/OptionsButton");
    restarted.Run(0.5f);
    EXPECT_NEAR(restarted.CheckAlpha("SwitchSound"), 0.15f, 1e-3f) << "saved off: shown off";
    EXPECT_NEAR(restarted.CheckAlpha("SwitchHaptic"), 1, 1e-3f);
}

TEST(LevelScreenWidgets, EscapePausesAndClosesTheTopPage) {
    test::TempAssets store;
    LevelScreen s(store);
    s.PressKey(engine::Key::Escape);
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pagePause)) << "Esc pauses";
    EXPECT_EQ(s.timeScale(), 0);
    s.TapOn("AreaAdapter/PagePause/PauseContent/ButtonOptions");
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pageOptions));
    s.PressKey(engine::Key::Escape);
    s.Run(1);
    EXPECT_FALSE(s.ui->pageOptions->State()) << "Esc closes the top page only";
    EXPECT_TRUE(s.PageIn(s.ui->pagePause));
    EXPECT_EQ(s.timeScale(), 0);
    s.PressKey(engine::Key::Escape);
    s.Run(1);
    EXPECT_FALSE(s.ui->pagePause->State());
    EXPECT_EQ(s.timeScale(), 1) << "and the game runs again";
    s.TapOn("AreaAdapter/PageGame/OptionsButton");
    s.Run(0.1f);
    s.PressKey(engine::Key::Escape);
    s.Run(1);
    EXPECT_FALSE(s.ui->pageOptions->State());
    EXPECT_FALSE(s.ui->pagePause->State()) << "closing options from the HUD does not pause";
    EXPECT_EQ(s.timeScale(), 1);
}

TEST(LevelScreenWidgets, QualitySwitchAppliesAtOnceIsSavedAndComesBack) {
    test::TempAssets store;
    {
        LevelScreen s(store);
        cuff::QualityData* quality = cuff::DataManager::QualityData();
        ASSERT_TRUE(quality);
        auto* volume = s.r.world.Find("CameraManager")->GetComponent<PostProcessVolume>();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "the saved default, Medium";
        EXPECT_EQ(volume->profile.get(), quality->qualityInfos[1].profile.get());
        s.TapOn("AreaAdapter/PageGame/OptionsButton");
        s.Run(0.1f);
        EXPECT_EQ(s.QualityLabel(), "QUALITY: Medium");
        s.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonQuality");
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "applied at once";
        EXPECT_EQ(volume->profile.get(), quality->qualityInfos[2].profile.get());
        EXPECT_EQ(s.QualityLabel(), "QUALITY: High");
        EXPECT_EQ(s.record()->qualityLevel, cuff::QualityLevelType::High);
        for (int i = 0; i < 2; ++i) {
            s.Run(0.5f);
            s.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonQuality");
        }
        EXPECT_EQ(s.QualityLabel(), "QUALITY: Low") << "Ultra, then round to Low";
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    }
    {
        LevelScreen restarted(store);
        EXPECT_EQ(restarted.record()->qualityLevel, cuff::QualityLevelType::Low);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << "the saved choice is applied at start";
    }
    // A quality asked for on the command line holds for the run without touching the record...
    cuff::DataManager::runQuality = cuff::QualityLevelType::Ultra;
    LevelScreen flagged(store);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(flagged.record()->qualityLevel, cuff::QualityLevelType::Low);
    // ...until the player picks one.
    flagged.TapOn("AreaAdapter/PageGame/OptionsButton");
    flagged.Run(0.1f);
    flagged.TapOn("AreaAdapter/PageOptions/OptionsContent/ButtonQuality");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << "Ultra, then round to Low";
    EXPECT_FALSE(cuff::DataManager::runQuality);
    EXPECT_FALSE(cuff::DataManager::SetQuality("ultra")) << "names are exact";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(1);
}

// A level with a crowd waits on its menu: the clock stands, the HUD's buttons are away, and the
// menu's buttons (the shop) do not start it. The shop spends the saved money on shirts, dresses the
// crowd at once and saves; a press on the open screen then starts the level. A screen without a
// crowd has nothing to start.
TEST(LevelScreenWidgets, ALevelWaitsOnItsMenuUntilTheFirstHoldAndTheShopDressesTheCrowd) {
    test::TempAssets store;
    {
        SaveStore saved(store.root() / "data");  // a record from before the shop
        ASSERT_TRUE(saved.Save(cuff::PlayerData::kSaveKey, R"({"money": 150, "level": 2})"));
    }
    {
        LevelScreen plain(store);
        EXPECT_EQ(plain.timeScale(), 1);
        EXPECT_FALSE(plain.PageIn(plain.ui->pageMenu));
    }
    LevelScreen s(store, true);
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pageMenu));
    EXPECT_EQ(s.timeScale(), 0);
    EXPECT_FALSE(s.At("AreaAdapter/PageGame/PauseButton")->activeSelf());
    EXPECT_EQ(s.At("AreaAdapter/PageMenu/MenuContent/LevelPill/Label")->GetComponent<Text>()->text, "LEVEL 3");
    EXPECT_EQ(s.At("AreaAdapter/PageGame/ProgressBar/LevelNext/Label")->GetComponent<Text>()->text, "4");

    s.TapOn("AreaAdapter/PageMenu/MenuContent/ButtonShop");
    s.Run(0.6f);
    ASSERT_TRUE(s.PageIn(s.ui->pageShop));
    EXPECT_FALSE(s.PageIn(s.ui->pageMenu));
    EXPECT_EQ(s.timeScale(), 0) << "the menu's buttons are no start";
    const std::string cards = "AreaAdapter/PageShop/ShopContent/Panel/";
    auto* catalog = cuff::ShopCatalog::Get();
    ASSERT_TRUE(catalog && catalog->items.size() >= 6);
    auto* shirt = Resources::Load<Material>("PlayerBlue");
    ASSERT_TRUE(shirt);
    EXPECT_EQ(shirt->color, catalog->items[0].color) << "the crowd's own shirt";

    const cuff::ShopItem& second = catalog->items[1];
    s.TapOn(cards + "Card1");
    s.r.Frame();
    EXPECT_EQ(s.record()->money, 150 - second.price);
    EXPECT_EQ(s.record()->outfit, second.id);
    EXPECT_EQ(shirt->color, second.color) << "worn at once";
    EXPECT_EQ(s.At(cards + "Card1/Face/Price")->GetComponent<Text>()->text, "WEARING");
    EXPECT_EQ(s.At("AreaAdapter/PageShop/ShopContent/Panel/Money/Count")->GetComponent<Text>()->text,
              std::to_string(150 - second.price));

    const int money = s.record()->money;
    ASSERT_GT(catalog->items[5].price, money);
    s.TapOn(cards + "Card5");
    EXPECT_EQ(s.record()->money, money) << "too dear: nothing spent";
    EXPECT_EQ(s.record()->outfit, second.id);
    EXPECT_TRUE(s.At(cards + "Card5")->GetComponent<cuff::TweenScale>()->State()) << "the card says no";

    s.TapOn(cards + "Card0");
    EXPECT_EQ(s.record()->outfit, catalog->items[0].id) << "owned things are worn again for free";
    EXPECT_EQ(s.record()->money, money);
    s.TapOn("AreaAdapter/PageShop/ShopContent/ButtonBack");
    s.Run(0.6f);
    ASSERT_TRUE(s.PageIn(s.ui->pageMenu));
    EXPECT_EQ(s.timeScale(), 0);

    s.r.ui->FeedPointer(s.r.ScreenOf({0, 150}), true, true, false);  // the open screen
    s.r.Frame();
    EXPECT_EQ(s.timeScale(), 1) << "the first hold starts the level";
    EXPECT_TRUE(s.At("AreaAdapter/PageGame/PauseButton")->activeSelf());
    s.r.ui->FeedPointer(s.r.ScreenOf({0, 150}), false, false, true);
    s.Run(1);
    EXPECT_FALSE(s.ui->pageMenu->gameObject()->activeSelf()) << "out and hidden";

    cuff::PlayerData reread;
    reread.Load();
    EXPECT_EQ(reread.money, money);
    EXPECT_EQ(reread.owned, std::vector<std::string>{second.id});
    EXPECT_EQ(reread.level, 2);
}

// Esc leaves the shop for the menu as its back button does, and neither the key nor the menu it
// returns to starts the level; on the menu itself Esc opens nothing.
TEST(LevelScreenWidgets, EscapeLeavesTheShopForTheMenuWithoutStartingTheLevel) {
    test::TempAssets store;
    LevelScreen s(store, true);
    s.Run(0.1f);
    ASSERT_TRUE(s.PageIn(s.ui->pageMenu));
    s.TapOn("AreaAdapter/PageMenu/MenuContent/ButtonShop");
    s.Run(0.6f);
    ASSERT_TRUE(s.PageIn(s.ui->pageShop));
    s.PressKey(engine::Key::Escape);
    s.Run(1);
    EXPECT_FALSE(s.ui->pageShop->State()) << "Esc closes the shop";
    EXPECT_TRUE(s.PageIn(s.ui->pageMenu)) << "back on the menu";
    s.PressKey(engine::Key::Escape);
    s.Run(1);
    EXPECT_TRUE(s.PageIn(s.ui->pageMenu));
    EXPECT_FALSE(s.ui->pagePause->State()) << "nothing to pause before the level starts";
    EXPECT_FALSE(s.ui->pageShop->State());
    EXPECT_EQ(s.timeScale(), 0) << "the level still waits for its first hold";
}

// A card's price stands right of its coin; once the item is owned the coin goes and OWNED or
// WEARING is centred on the card, whichever way the card got there (worn from the start, bought).
TEST(LevelScreenWidgets, ShopCardsCentreTheirWordOnceTheCoinIsGone) {
    test::TempAssets store;
    {
        SaveStore saved(store.root() / "data");
        ASSERT_TRUE(saved.Save(cuff::PlayerData::kSaveKey, R"({"money": 150})"));
    }
    LevelScreen s(store, true);
    s.Run(0.1f);
    s.TapOn("AreaAdapter/PageMenu/MenuContent/ButtonShop");
    s.Run(0.6f);
    ASSERT_TRUE(s.PageIn(s.ui->pageShop));
    const std::string cards = "AreaAdapter/PageShop/ShopContent/Panel/";
    auto offCentre = [&](const char* card) {
        return s.CentreOf(cards + card + "/Face/Price").x - s.CentreOf(cards + card + "/Face").x;
    };
    EXPECT_NEAR(offCentre("Card0"), 0, 0.5f) << "WEARING, no coin";
    EXPECT_GT(offCentre("Card1"), 5) << "a price makes room for its coin";
    EXPECT_TRUE(s.At(cards + "Card1/Face/Coin")->activeSelf());
    s.TapOn(cards + "Card1");
    s.r.Frame();
    ASSERT_EQ(s.At(cards + "Card1/Face/Price")->GetComponent<Text>()->text, "WEARING");
    EXPECT_NEAR(offCentre("Card1"), 0, 0.5f) << "bought";
    EXPECT_NEAR(offCentre("Card0"), 0, 0.5f) << "OWNED";
    EXPECT_GT(offCentre("Card2"), 5);
}
