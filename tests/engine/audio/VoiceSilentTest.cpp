// A silent device opens no output, yet voices keep game time exactly as a real one would.
#include <gtest/gtest.h>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Builds a mono clip at 44100 Hz with a constant sample value. The cast drops any fraction of a
// frame, so 0.5 seconds gives 22050 frames.
std::shared_ptr<AudioClipData> Clip(float seconds) {
    return AudioClipData::FromSamples("half", 44100, 1,
                                      std::vector<float>(static_cast<size_t>(seconds * 44100), 0.1f));
}
}  // namespace

TEST(VoiceSilent, PlaysForItsLengthInGameTime) {
    struct Case {
        const char* label;
        float pitch;
        bool loop;
        float delay;
        float startAt;    // seconds into the clip
        // Expected end: delay + (clip length - startAt) / |pitch|, with a 0.5 s clip. "delayed"
        // gives 0.3 + 0.5 = 0.8, and pitch -0.5 gives 0.5 / 0.5 = 1.0.
        float endsAfter;  // game seconds until isPlaying reads false; < 0 = never
    };
    const Case cases[] = {
        {"plain", 1.0f, false, 0.0f, 0.0f, 0.5f},
        {"double pitch", 2.0f, false, 0.0f, 0.0f, 0.25f},
        {"negative pitch plays forward", -0.5f, false, 0.0f, 0.0f, 1.0f},
        {"delayed", 1.0f, false, 0.3f, 0.0f, 0.8f},
        {"from the middle", 1.0f, false, 0.0f, 0.2f, 0.3f},
        {"looping", 1.0f, true, 0.0f, 0.0f, -1.0f},
    };
    AudioDevice device;
    ASSERT_TRUE(device.Open(AudioDeviceMode::Silent));
    EXPECT_EQ(device.backend(), AudioBackend::Silent);
    EXPECT_TRUE(device.RenderLoopback(480).empty());
    auto clip = Clip(0.5f);
    EXPECT_TRUE(clip->LoadAudioData());
    const float dt = 1.0f / 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedLogCapture capture;
        Voice v(device);
        v.clip(clip);
        v.pitch(c.pitch);
        v.loop(c.loop);
        v.time(c.startAt);
        if (c.delay > 0)
            v.PlayDelayed(c.delay);
        else
            v.Play();
        float t = 0;
        int steps = 0;
        float lastTime = -1;
        bool advanced = true;
        // The cap of 300 steps is 3 seconds of game time. It ends the looping case, while the
        // longest finite case needs about 100 steps.
        while (v.isPlaying() && steps < 300) {
            device.Update(dt);
            t += dt;
            ++steps;
            // Skips the delay and one further frame, when the playhead may not have moved yet.
            // Looping voices are left out because their playhead jumps back at each wrap.
            if (t > c.delay + dt && v.isPlaying() && !c.loop) {
                advanced = advanced && v.time() > lastTime;  // the playhead moves every frame
                lastTime = v.time();
            }
        }
        EXPECT_TRUE(advanced);
        if (c.endsAfter < 0) {
            EXPECT_TRUE(v.isPlaying());
            EXPECT_LT(v.time(), clip->length());
        } else {
            // The end is only seen on a step boundary, so it may read one step off. The extra 1%
            // absorbs rounding from summing dt.
            EXPECT_NEAR(t, c.endsAfter, dt * 1.01f);
            EXPECT_EQ(v.timeSamples(), 0);  // back at the start once it ended
        }
        EXPECT_EQ(capture.sink().Count("negative pitch"), c.pitch < 0 ? 1u : 0u);
    }
}

TEST(VoiceSilent, PauseHoldsTimeAndCloseStopsEverything) {
    AudioDevice device;
    ASSERT_TRUE(device.Open(AudioDeviceMode::Silent));
    Voice v(device);
    v.clip(Clip(0.5f));
    v.Play();
    device.Update(0.1f);
    v.Pause();
    // One second passes, twice the clip's length, so a voice that ignored the pause would have
    // ended.
    for (int i = 0; i < 10; ++i) device.Update(0.1f);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(v.time(), 0.1f, 1e-6f);
    v.UnPause();
    device.Update(0.3f);
    // 0.1 s before the pause plus 0.3 s after it; the paused second adds nothing.
    EXPECT_NEAR(v.time(), 0.4f, 1e-6f);

    device.Close();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    // Reopening gives a working voice again.
    ASSERT_TRUE(device.Open(AudioDeviceMode::Silent));
    // The clip is not assigned again: the voice keeps it across the close.
    v.Play();
    EXPECT_TRUE(v.isPlaying());
}
