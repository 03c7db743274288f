// The shipped options and pause templates: switches bound to the sound and haptic services and the
// saved record (the choice comes back after a restart), and the pause page stopping the game clock
// until resumed or until its scene goes.
#include <gtest/gtest.h>

#include "WidgetRig.h"
#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "game/DataManager.h"
#include "game/GameTypes.h"
#include "support/TempAssets.h"
#include "ui/UIButton.h"
#include "ui/UIOptionsLink.h"
#include "ui/UIPage.h"
#include "ui/UIPause.h"

using namespace engine;
using cuff::UIButtonSwitch;
using uitest::WidgetRig;

namespace {

GameObject* Place(WidgetRig& r, const char* name) {
    cuff::RegisterGameTypes();
    GameObject* tpl = Resources::LoadTemplate(name);
    EXPECT_TRUE(tpl) << name;
    if (!tpl) return nullptr;
    GameObject* go = Instantiate(tpl, &r.root->transform());
    r.world.RunPendingStarts();
    return go;
}

UIButtonSwitch* SwitchAt(GameObject* options, const char* name) {
    Transform* page = options->transform().Find("pageOptions");
    Transform* t = page ? page->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<UIButtonSwitch>() : nullptr;
}

struct OptionsRun {
    explicit OptionsRun(const test::TempAssets& store) {
        SaveStore::SetDefault(store.root() / "data");
        options = Place(r, "ui/Options");
        sound = SwitchAt(options, "SwitchSound");
        haptic = SwitchAt(options, "SwitchHaptic");
    }
    void Open() {
        options->transform().Find("pageOptions")->gameObject()->GetComponent<cuff::UIPage>()->In();
        r.Frame();
        r.Frame(0.5f);
    }
    cuff::PlayerData* record() const { return cuff::DataManager::PlayerData(); }

    WidgetRig r;
    GameObject* options = nullptr;
    UIButtonSwitch* sound = nullptr;
    UIButtonSwitch* haptic = nullptr;
};

}  // namespace

TEST(UIOptions, SwitchesDriveTheServicesAndTheChoiceSurvivesARestart) {
    test::TempAssets store;
    {
        OptionsRun run(store);
        ASSERT_TRUE(run.sound && run.haptic);
        EXPECT_TRUE(run.sound->State()) << "no saved record: the defaults, sound and haptics on";
        EXPECT_TRUE(run.haptic->State());
        EXPECT_FLOAT_EQ(run.r.audio.manager->MusicVolume(), 1);

        run.Open();
        run.r.Tap({0, 140});  // the sound switch
        EXPECT_FALSE(run.sound->State());
        cuff::AudioManager* audio = run.r.audio.manager;
        EXPECT_FLOAT_EQ(audio->MusicVolume(), 0);
        EXPECT_FLOAT_EQ(audio->SfxVolume(), 0);
        EXPECT_FLOAT_EQ(audio->EnvVolume(), 0);
        EXPECT_FALSE(run.record()->enableSound);
        EXPECT_TRUE(cuff::HapticManager::Instance()->enabled());

        run.r.Frame(1);
        run.r.Tap({0, -80});  // the haptic switch
        EXPECT_FALSE(cuff::HapticManager::Instance()->enabled());
        EXPECT_FALSE(run.record()->enableHaptic);
        int pulses = run.r.HapticCount();
        run.r.Frame(1);
        run.r.Tap({0, -80});  // on again: this press itself found the service still off
        EXPECT_EQ(run.r.HapticCount(), pulses);
        EXPECT_TRUE(cuff::HapticManager::Instance()->enabled());
        run.r.Frame(1);
        run.r.Tap({0, -80});
        EXPECT_FALSE(cuff::HapticManager::Instance()->enabled());
    }
    {
        OptionsRun restarted(store);  // a new world: fresh assets and services, the same save file
        EXPECT_FALSE(restarted.record()->enableSound);
        EXPECT_FALSE(restarted.record()->enableHaptic);
        EXPECT_FALSE(restarted.sound->State());
        EXPECT_FALSE(restarted.haptic->State());
        EXPECT_FLOAT_EQ(restarted.r.audio.manager->MusicVolume(), 0) << "applied again in the new scene";
        EXPECT_FALSE(cuff::HapticManager::Instance()->enabled());
    }
}

TEST(UIOptions, TheRecordIsReadFromTheStoreOncePerAsset) {
    test::TempAssets store;
    OptionsRun run(store);
    cuff::PlayerData* record = run.record();
    ASSERT_TRUE(record);
    record->money = 40;  // earned this session, not saved yet
    EXPECT_FALSE(cuff::UIOptionsLink::LoadSavedOnce(*record));
    EXPECT_EQ(record->money, 40) << "a second scene's options page must not roll the record back";
}

TEST(UIPause, ThePausePageStopsTheGameClockUntilResumed) {
    WidgetRig r;
    GameObject* controls = Place(r, "ui/PauseControls");
    ASSERT_TRUE(controls);
    GameObject* page = controls->transform().Find("pagePause")->gameObject();
    EXPECT_FALSE(page->activeSelf());

    // The button sits at the top-right corner: 140 x 140, 40 in from the right and 160 down.
    r.Tap({540 - 40 - 70, 960 - 160 - 70});
    r.Frame();
    EXPECT_TRUE(page->activeSelf());
    EXPECT_TRUE(page->GetComponent<cuff::UIPage>()->State());
    EXPECT_EQ(r.world.time().timeScale, 0);

    r.Frame(0.5f);
    r.Tap({0, 120});  // resume
    EXPECT_EQ(r.world.time().timeScale, 1);
    r.Frame(0.5f);
    r.Frame(0.5f);
    EXPECT_FALSE(page->activeSelf()) << "the page goes out and hides";
}

TEST(UIPause, APauseLeftOnIsLiftedWhenItsSceneGoes) {
    WidgetRig r;
    GameObject* controls = Place(r, "ui/PauseControls");
    ASSERT_TRUE(controls);
    controls->GetComponent<cuff::UIPause>()->Pause();
    EXPECT_EQ(r.world.time().timeScale, 0);
    r.world.Destroy(controls);
    r.Frame();
    EXPECT_EQ(r.world.time().timeScale, 1);
}
