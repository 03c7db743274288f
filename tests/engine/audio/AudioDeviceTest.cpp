// Opening the device: Auto never fails to start and says what it fell back to in at most one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(AudioDevice, AutoAlwaysOpensAndVoicesPlay) {
    ScopedLogCapture capture;
    AudioDevice device;
    ASSERT_TRUE(device.Open(AudioDeviceMode::Auto));
    EXPECT_TRUE(device.backend() == AudioBackend::Default || device.backend() == AudioBackend::Null ||
                device.backend() == AudioBackend::Silent);
    EXPECT_LE(capture.sink().lines.size(), 1u);
    for (const auto& line : capture.sink().lines)
        EXPECT_EQ(line.second.rfind("audio: ", 0), 0u) << line.second;

    Voice v(device);
    v.clip(AudioClipData::FromSamples("beep", 44100, 1, std::vector<float>(44100, 0.0f)));
    v.Play();
    EXPECT_TRUE(v.isPlaying());
    device.Close();
    EXPECT_FALSE(device.isOpen());
}

// Nothing to hear the mix: Auto keeps voices on game time rather than mixing into the library's
// null output (its preallocated voices are megabytes, and its mixer thread never rests).
TEST(AudioDevice, AutoWithoutSoundOutputRunsSilent) {
    if (std::getenv("ALSOFT_DRIVERS")) GTEST_SKIP() << "an output is asked for by ALSOFT_DRIVERS";
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0)
            GTEST_SKIP() << "this machine has a sound card";
    unsetenv("PULSE_SERVER");
    setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
    ScopedLogCapture capture;
    AudioDevice device;
    ASSERT_TRUE(device.Open(AudioDeviceMode::Auto));
    EXPECT_EQ(device.backend(), AudioBackend::Silent);
    EXPECT_FALSE(device.hasOpenAL());
    ASSERT_EQ(capture.sink().lines.size(), 1u);
    EXPECT_EQ(capture.sink().lines[0].second, "audio: no sound output found; running silent");
    Voice v(device);
    v.clip(AudioClipData::FromSamples("beep", 1000, 1, std::vector<float>(500, 0.0f)));
    v.Play();
    device.Update(0.25f);
    EXPECT_TRUE(v.isPlaying());
    device.Update(0.5f);
    EXPECT_FALSE(v.isPlaying());
}

TEST(AudioDevice, OnlyOneOpenAtATime) {
    AudioDevice a, b;
    ASSERT_TRUE(a.Open(AudioDeviceMode::Silent));
    ScopedLogCapture capture;
    EXPECT_FALSE(b.Open(AudioDeviceMode::Silent));
    EXPECT_TRUE(capture.sink().Contains("already open"));
    EXPECT_EQ(AudioDevice::Current(), &a);
    a.Close();
    EXPECT_TRUE(b.Open(AudioDeviceMode::Loopback));
    EXPECT_EQ(AudioDevice::Current(), &b);
}
