// Haptics: requests are recorded in order with a real-time stamp; settings are kept.
#include <gtest/gtest.h>

#include <thread>

#include "engine/services/Haptics.h"

using engine::Haptics;

namespace {

TEST(HapticsTest, RecordsEachRequestInOrderWithRisingRealTime) {
    Haptics& h = Haptics::Instance();
    h.Reset();
    h.Play(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h.Play(0);
    h.Play(2);
    ASSERT_EQ(h.Requests().size(), 3u);
    EXPECT_EQ(h.Requests()[0].kind, 2);
    EXPECT_EQ(h.Requests()[1].kind, 0);
    EXPECT_EQ(h.Requests()[2].kind, 2);
    EXPECT_GE(h.Requests()[0].realTime, 0.0);
    // Real time moves while nothing else in the engine runs.
    EXPECT_GE(h.Requests()[1].realTime - h.Requests()[0].realTime, 0.004);
    EXPECT_GE(h.Requests()[2].realTime, h.Requests()[1].realTime);
    h.Clear();
    EXPECT_TRUE(h.Requests().empty());
}

TEST(HapticsTest, SettingsAreRecordedAndResetRestoresDefaults) {
    Haptics& h = Haptics::Instance();
    h.SetVibrationFallback(true);
    h.SetGamepadRumble(true);
    h.Play(1);
    EXPECT_TRUE(h.VibrationFallback());
    EXPECT_TRUE(h.GamepadRumble());
    h.Reset();
    EXPECT_FALSE(h.VibrationFallback());
    EXPECT_FALSE(h.GamepadRumble());
    EXPECT_TRUE(h.Requests().empty());
}

}  // namespace
