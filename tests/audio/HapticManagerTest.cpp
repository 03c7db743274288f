// The haptic service: made from its template, kept across scene loads, every trigger reaching the
// haptics stand-in with the vibration fallback and gamepad rumble off, nothing while disabled.
#include <gtest/gtest.h>

#include "audio/AudioGameTypes.h"
#include "audio/HapticManager.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/services/Haptics.h"

using namespace engine;
using cuff::HapticKind;
using cuff::HapticManager;

namespace {
struct HapticFixture : ::testing::Test {
    HapticFixture() {
        cuff::RegisterAudioGameTypes();
        Haptics::Instance().SetVibrationFallback(true);  // whatever was set before, Trigger turns it off
        Haptics::Instance().SetGamepadRumble(true);
    }
    World world;
};
}  // namespace

TEST_F(HapticFixture, EveryTriggerIsRecordedWithoutFallbackOrRumble) {
    HapticManager* h = HapticManager::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HapticManager::Instance(), h);
    h->Trigger(HapticKind::LightImpact);
    h->Trigger(HapticKind::LightImpact);  // two presses in one frame: two patterns
    h->Trigger(HapticKind::None);
    const auto& r = Haptics::Instance().Requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, 4);
    EXPECT_EQ(r[1].kind, 4);
    EXPECT_EQ(r[2].kind, 9);
    EXPECT_LE(r[0].realTime, r[2].realTime);
    EXPECT_FALSE(Haptics::Instance().VibrationFallback());
    EXPECT_FALSE(Haptics::Instance().GamepadRumble());
}

TEST_F(HapticFixture, ADisabledServiceTriggersNothing) {
    HapticManager* h = HapticManager::Instance();
    ASSERT_NE(h, nullptr);
    h->enabled(false);
    for (int k = 0; k <= 9; ++k) h->Trigger(static_cast<HapticKind>(k));
    EXPECT_TRUE(Haptics::Instance().Requests().empty());
}

TEST_F(HapticFixture, SurvivesSceneLoadsWithItsEnabledState) {
    world.SetSceneLoader([](World&, int, std::string&) { return true; });
    world.CreateGameObject("Scene")->AddComponent<HapticManager>();  // placed in a scene: not used
    HapticManager* h = HapticManager::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->gameObject()->dontDestroyOnLoad());
    h->enabled(false);
    world.LoadScene(0);
    world.Frame(0.02f);
    ASSERT_EQ(HapticManager::instance.get(), h);
    EXPECT_EQ(HapticManager::Instance(), h);
    EXPECT_FALSE(h->enabled());
    EXPECT_EQ(world.FindObjectsOfType<HapticManager>().size(), 1u);
}
