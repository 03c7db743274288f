// Opening the device: Auto never fails to start and says what it fell back to in at most one line.
#include <gtest/gtest.h>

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
