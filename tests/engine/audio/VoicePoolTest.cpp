// VoicePool: idle voices first, then the oldest is stolen; a reused voice plays its new clip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoicePool.h"

using namespace engine;

namespace {
std::shared_ptr<AudioClipData> Constant(float value, int frames) {
    return AudioClipData::FromSamples("dc", AudioDevice::kLoopbackRate, 1, std::vector<float>(frames, value));
}
}  // namespace

TEST(VoicePool, PrefersIdleVoicesThenStealsTheOldest) {
    AudioDevice device;
    ASSERT_TRUE(device.Open(AudioDeviceMode::Silent));
    VoicePool pool(device, 3);
    auto shortClip = Constant(0.1f, 4800);  // 0.1 s
    auto longClip = Constant(0.1f, 48000);  // 1 s

    Voice* a = &pool.Acquire();
    a->clip(longClip);
    a->Play();
    Voice* b = &pool.Acquire();
    b->clip(shortClip);
    b->Play();
    Voice* c = &pool.Acquire();
    c->clip(longClip);
    c->Play();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_EQ(pool.busyCount(), 3);

    device.Update(0.2f);  // b has finished
    EXPECT_EQ(&pool.Acquire(), b);
    b->volume(0.3f);
    b->pitch(2.0f);
    b->loop(true);
    b->Play();

    // All busy: the one handed out longest ago is stopped and handed out again.
    Voice& d = pool.Acquire();
    EXPECT_EQ(&d, a);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(pool.busyCount(), 2);
    d.Play();
    EXPECT_EQ(&pool.Acquire(), c);
    c->Play();
    // Now b is the oldest; it comes back with its settings reset.
    Voice& g = pool.Acquire();
    EXPECT_EQ(&g, b);
    EXPECT_EQ(g.volume(), 1.0f);
    EXPECT_EQ(g.pitch(), 1.0f);
    EXPECT_FALSE(g.loop());
    pool.StopAll();
    EXPECT_EQ(pool.busyCount(), 0);
}

TEST(VoicePool, ReusedVoicePlaysItsNewClipAfterADeviceReopen) {
    AudioDevice device;
    ASSERT_TRUE(device.Open(AudioDeviceMode::Loopback));
    VoicePool pool(device, 1);
    auto low = Constant(0.25f, 2400), high = Constant(0.5f, 2400);
    auto levelOf = [&](const std::shared_ptr<AudioClipData>& clip) {
        Voice& v = pool.Acquire();
        v.clip(clip);
        v.Play();
        auto out = device.RenderLoopback(1200);
        return out.empty() ? 0.0f : out[1000];
    };
    float lowLevel = levelOf(low);
    ASSERT_GT(lowLevel, 0.1f);
    EXPECT_NEAR(levelOf(high), 2 * lowLevel, 1e-5f);
    EXPECT_NEAR(levelOf(low), lowLevel, 1e-5f);

    // Sources and buffers die with the device; the same voice and clips work after reopening it.
    device.Close();
    ASSERT_TRUE(device.Open(AudioDeviceMode::Loopback));
    EXPECT_NEAR(levelOf(high), 2 * lowLevel, 1e-5f);
    EXPECT_TRUE(high->isLoaded());
}
