// Voice fades measured on what the loopback device outputs, rendered in step with game time:
// each frame of the loop is followed by that frame's worth of samples.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioRig.h"

using namespace engine;
using audiotest::AudioRig;
using audiotest::kFrame;
using cuff::AudioData;
using cuff::AudioUnit;

namespace {

class Fades : public ::testing::Test {
protected:
    Fades() : rig(AudioDeviceMode::Loopback) {}

    // Runs one frame and returns the level (RMS of the left channel) over the last quarter of it,
    // past the library's short ramp after a gain change.
    float Frame() {
        rig.world.Frame(kFrame);
        int frames = static_cast<int>(kFrame * AudioDevice::kLoopbackRate);
        std::vector<float> out = rig.system->device().RenderLoopback(frames);
        double sum = 0;
        int n = 0;
        for (int i = frames * 3 / 4; i < frames; ++i, ++n) sum += double(out[2 * i]) * out[2 * i];
        return static_cast<float>(std::sqrt(sum / n));
    }

    // Level per frame over `seconds`, as a fraction of `full`.
    std::vector<float> Levels(float seconds, float full) {
        std::vector<float> v;
        for (int f = 0; f < static_cast<int>(std::lround(seconds / kFrame)); ++f) v.push_back(Frame() / full);
        return v;
    }

    // What the sound gives with no fade at all.
    float FullLevel(float seconds) {
        AudioData* plain = rig.Sound(seconds);
        Ref<AudioUnit> u = rig.manager->Play(plain);
        Frame();
        float full = Frame();
        u->Stop();
        for (int i = 0; i < 5; ++i) Frame();
        return full;
    }

    static float At(const std::vector<float>& levels, float t) { return levels[std::lround(t / kFrame) - 1]; }

    AudioRig rig;
};

}  // namespace

TEST_F(Fades, FadeInStartsSilentAndIsHalfWayAtHalfTime) {
    struct Case {
        float delay;
        float halfAt;  // seconds after the request
    };
    const Case cases[] = {{0.0f, 0.5f}, {0.4f, 0.9f}};
    float full = FullLevel(3.0f);
    ASSERT_GT(full, 0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        AudioData* d = rig.Sound(3.0f);
        d->fade = {1.0f, 0};
        d->delay = {c.delay, c.delay};
        Ref<AudioUnit> u = rig.manager->Play(d);
        std::vector<float> levels = Levels(2.0f, full);
        EXPECT_LT(At(levels, c.delay + kFrame), 0.05f) << "silent when the sound starts";
        EXPECT_NEAR(At(levels, c.halfAt), 0.5f, 0.03f);
        EXPECT_NEAR(At(levels, c.delay + 0.25f), 0.25f, 0.03f);
        EXPECT_NEAR(At(levels, c.delay + 1.1f), 1.0f, 0.01f) << "and lands on full level";
        u->Stop();
        for (int i = 0; i < 5; ++i) Frame();
    }
}

// A one-shot begins its fade-out fade.y real seconds before it ends, so the fade has run its
// course by the release; at pitch 2 the clip ends twice as early and so does the fade.
TEST_F(Fades, FadeOutStartsBeforeTheEnd) {
    struct Case {
        float pitch;
        float fadeStarts, releasedAt;
    };
    const Case cases[] = {{1.0f, 1.5f, 2.0f}, {2.0f, 0.5f, 1.0f}, {-2.0f, 0.5f, 1.0f}};
    float full = FullLevel(2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        AudioData* d = rig.Sound(2.0f);
        d->fade = {0, 0.5f};
        d->pitch = c.pitch;
        Ref<AudioUnit> u = rig.manager->Play(d);
        std::vector<float> levels;
        float releasedAt = -1;
        for (int f = 1; f <= 150 && releasedAt < 0; ++f) {
            levels.push_back(Frame() / full);
            if (u->isIdle()) releasedAt = f * kFrame;
        }
        EXPECT_NEAR(At(levels, c.fadeStarts - 0.1f), 1.0f, 0.01f);
        EXPECT_NEAR(At(levels, c.fadeStarts + 0.25f), 0.5f, 0.06f);
        EXPECT_LT(At(levels, c.releasedAt - kFrame), 0.1f) << "nearly silent when it is cut";
        EXPECT_NEAR(releasedAt, c.releasedAt, kFrame + 1e-4f);
    }
}
