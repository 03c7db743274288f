// The level's screen with the widgets placed and bound as the level scene does (tests/ui/data/
// widgets_scene.json): the pause button and page stopping the game clock until resume or replay,
// the options switches driving the sound and haptic services and the saved record (the choice
// comes back after a restart), the click-circle area and the prisoner counter on the game page.
#include <gtest/gtest.h>

#include <string>

#include "WidgetRig.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "crowd/CrowdTypes.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/DataManager.h"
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

// The scene above on the widget rig's world (its silent sound service stands in for the
// template's), with a scene loader that records replays.
struct LevelScreen {
    explicit LevelScreen(const test::TempAssets& store) {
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
        LoadSceneFile(r.world, std::string(CUFF_TEST_DIR) + "/ui/data/widgets_scene.json");
        r.world.RunPendingStarts();
        ui = cuff::UIGame::instance.get();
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
