// Mixer: decibel mapping and the game's standard groups and parameters.
#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"

using engine::Mixer;

// Checks the Mixer by itself, with no device or voices. The first test sends each decibel value
// through both the static conversion and a parameter, then compares the value read back and the
// group's gain; one mixer serves all rows because each overwrites the same parameter. The second
// gives each parameter a fresh mixer, so a change that leaks into another group shows up.
TEST(Mixer, DecibelsMapToLinearGainWithClamping) {
    struct Case {
        float dB, gain, storedDb;
    };
    // Values are held to -80 to 20 dB: 35 reads back as 20 with gain 10. The floor itself is true
    // silence, while -79.9 still gives a small gain.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},     {-6.0206f, 0.5f, -6.0206f}, {-20.0f, 0.1f, -20.0f},
        {-80.0f, 0.0f, -80.0f}, {-120.0f, 0.0f, -80.0f},    {-79.9f, 1.0116e-4f, -79.9f},
        {20.0f, 10.0f, 20.0f},  {35.0f, 10.0f, 20.0f},      {6.0206f, 2.0f, 6.0206f},
    };
    Mixer m = Mixer::Standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dB);
        // The tolerance scales with the gain, so a row expecting 0 accepts nothing but exact zero.
        EXPECT_NEAR(Mixer::DecibelsToLinear(c.dB), c.gain, c.gain * 1e-4f);
        ASSERT_TRUE(m.SetFloat("Music Volume", c.dB));
        float back = 1234.0f;
        ASSERT_TRUE(m.GetFloat("Music Volume", back));
        EXPECT_FLOAT_EQ(back, c.storedDb);
        EXPECT_NEAR(m.GroupGain(m.FindGroup("Music")), c.gain, c.gain * 1e-4f);
    }
    EXPECT_FLOAT_EQ(Mixer::DecibelsToLinear(0.0f), 1.0f);  // exact, not merely close
    EXPECT_EQ(Mixer::DecibelsToLinear(-80.0f), 0.0f);
    // Zero has no logarithm, so it maps to the floor.
    EXPECT_FLOAT_EQ(Mixer::LinearToDecibels(0.0f), -80.0f);
    EXPECT_NEAR(Mixer::LinearToDecibels(0.5f), -6.0206f, 1e-3f);
}

TEST(Mixer, StandardParametersDriveTheirOwnGroupOnly) {
    const std::pair<const char*, const char*> wiring[] = {
        {"Sound FX Volume", "SoundFX"},
        {"Music Volume", "Music"},
        {"UI Volume", "UI"},
        {"Env Volume", "Env"},
        {"Overlay Music Volume", "OverlayMusic"},
    };
    Mixer m = Mixer::Standard();
    ASSERT_EQ(m.groupCount(), 5);
    for (const auto& [param, group] : wiring) {
        SCOPED_TRACE(param);
        Mixer fresh = Mixer::Standard();
        uint64_t before = fresh.version();
        ASSERT_TRUE(fresh.SetFloat(param, -80.0f));
        // A change must raise the version, so that it can be noticed without comparing every gain.
        EXPECT_GT(fresh.version(), before);
        for (int g = 0; g < fresh.groupCount(); ++g)
            EXPECT_EQ(fresh.GroupGain(g), fresh.groupName(g) == group ? 0.0f : 1.0f) << fresh.groupName(g);
    }

    float dB = 7.0f;
    EXPECT_FALSE(m.SetFloat("Master Volume", -10.0f));
    EXPECT_FALSE(m.GetFloat("Master Volume", dB));
    EXPECT_FLOAT_EQ(dB, 7.0f);  // untouched on failure
    EXPECT_EQ(m.FindGroup("Nope"), -1);
    EXPECT_EQ(m.GroupGain(-1), 1.0f);  // no group: straight through
    EXPECT_EQ(m.GroupGain(99), 1.0f);
}
