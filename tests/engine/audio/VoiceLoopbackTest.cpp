// Voices measured through the loopback device: levels, start and stop points, seeking and panning
// are compared against reference renders of the same clip, never against theoretical pan values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/core/Quaternion.h"

using namespace engine;

namespace {

constexpr int kRate = AudioDevice::kLoopbackRate;

std::shared_ptr<AudioClipData> Tone(float amplitude, int frames) {
    std::vector<float> s(frames);
    // Two partials so that a shift by a few frames never lines up with itself.
    for (int i = 0; i < frames; ++i)
        s[i] = amplitude * (0.7f * std::sin(2 * 3.14159265f * 440.0f * i / kRate) +
                            0.3f * std::sin(2 * 3.14159265f * 1234.5f * i / kRate));
    return AudioClipData::FromSamples("tone", kRate, 1, std::move(s));
}

float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    float m = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

float ChannelRms(const std::vector<float>& v, int channel) {
    double s = 0;
    for (size_t i = channel; i < v.size(); i += 2) s += double(v[i]) * v[i];
    return static_cast<float>(std::sqrt(s / (v.size() / 2)));
}

class VoiceLoopback : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Open(AudioDeviceMode::Loopback)); }
    void TearDown() override { device.Close(); }

    // The frame loop as the game runs it: the device plays a frame's worth, then the game updates.
    std::vector<float> Run(int frames, int chunk = 480) {
        std::vector<float> out;
        for (int done = 0; done < frames; done += chunk) {
            auto part = device.RenderLoopback(std::min(chunk, frames - done));
            out.insert(out.end(), part.begin(), part.end());
            device.Update(static_cast<float>(chunk) / kRate);
        }
        return out;
    }

    // What the clip sounds like played flat at full volume, then a gap that lets the mix go quiet.
    std::vector<float> Reference(const std::shared_ptr<AudioClipData>& c, int frames) {
        Voice v(device);
        v.clip(c);
        v.Play();
        auto out = Run(frames);
        v.Stop();
        Run(4800);
        return out;
    }

    AudioDevice device;
};

// out[i] == scale * ref[i - shift] over [from, to) (interleaved indices). The first `fadeIn` of them
// may only be quieter: the library fades in a voice that starts mid-clip over its first mix.
void ExpectScaled(const std::vector<float>& out, const std::vector<float>& ref, float scale, size_t from,
                  size_t to, long shift = 0, size_t fadeIn = 0) {
    ASSERT_GT(Peak(ref), 0.01f);
    int bad = 0;
    long lastBad = -1;
    for (size_t i = from; i < to && i < out.size(); ++i) {
        long j = static_cast<long>(i) - shift;
        float want = (j >= 0 && j < static_cast<long>(ref.size())) ? ref[j] * scale : 0.0f;
        bool ok = i < from + fadeIn ? std::fabs(out[i]) <= std::fabs(want) + 1e-4f
                                    : std::fabs(out[i] - want) <= 1e-4f + 1e-4f * std::fabs(want);
        if (!ok) {
            lastBad = static_cast<long>(i);
            if (bad++ < 3) ADD_FAILURE() << "sample " << i << ": got " << out[i] << ", want " << want;
        }
    }
    if (bad) ADD_FAILURE() << bad << " samples off, the last at " << lastBad << " (from " << from << ")";
}

}  // namespace

TEST_F(VoiceLoopback, LevelIsReferenceTimesVolumeTimesGroupGain) {
    auto clip = Tone(0.08f, 9600);
    auto ref = Reference(clip, 12000);
    EXPECT_NEAR(Peak(ref, 0, 9600 * 2), 0.08f * 0.5957f, 0.01f);  // a centred mono source, as measured
    EXPECT_EQ(Peak(ref, 9700 * 2), 0.0f);                         // and nothing after the clip

    struct Case {
        float volume;
        const char* param;
        float dB;
    };
    const Case cases[] = {
        {1.0f, "Sound FX Volume", 0.0f},  {0.5f, "Sound FX Volume", 0.0f},
        {0.5f, "Music Volume", -6.0206f}, {0.25f, "UI Volume", 12.0f},
        {1.0f, "Env Volume", 12.0f},      {0.8f, "Overlay Music Volume", -80.0f},
        {0.0f, "Sound FX Volume", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.dB) + " dB, volume " +
                     std::to_string(c.volume));
        Mixer& mixer = device.mixer();
        for (const char* p :
             {"Sound FX Volume", "Music Volume", "UI Volume", "Env Volume", "Overlay Music Volume"})
            mixer.SetFloat(p, 0.0f);
        ASSERT_TRUE(mixer.SetFloat(c.param, c.dB));
        Voice v(device);
        v.clip(clip);
        v.volume(c.volume);
        // The group that the parameter drives; the name lookup is the mixer's, not the test's.
        const char* group = std::string(c.param) == "Sound FX Volume" ? "SoundFX"
                            : std::string(c.param) == "Music Volume"  ? "Music"
                            : std::string(c.param) == "UI Volume"     ? "UI"
                            : std::string(c.param) == "Env Volume"    ? "Env"
                                                                      : "OverlayMusic";
        v.outputGroup(mixer.FindGroup(group));
        v.Play();
        auto out = Run(12000);
        ExpectScaled(out, ref, c.volume * Mixer::DecibelsToLinear(c.dB), 0, out.size());
        v.Stop();
        Run(4800);
    }
}

TEST_F(VoiceLoopback, MixerChangeReachesAPlayingVoiceOnUpdate) {
    auto clip = Tone(0.2f, 48000);
    auto ref = Reference(clip, 19200);
    Voice v(device);
    v.clip(clip);
    v.outputGroup(device.mixer().FindGroup("Music"));
    v.Play();
    auto before = Run(9600);
    device.mixer().SetFloat("Music Volume", -6.0206f);
    auto after = Run(9600);  // Run updates the device after its first chunk
    ExpectScaled(before, ref, 1.0f, 0, before.size());
    std::vector<float> all = before;
    all.insert(all.end(), after.begin(), after.end());
    // The library ramps a gain change over a short stretch; past it the level must be exact.
    ExpectScaled(all, ref, 0.5f, (9600 + 480 + 2048) * 2, all.size());
}

TEST_F(VoiceLoopback, DelayedPlayStartsAtTheRightSample) {
    struct Case {
        float delay;
        int chunk;
    };
    const Case cases[] = {{0.25f, 750}, {0.1f, 750}, {0.1f, 441}, {0.0f, 480}};
    auto clip = Tone(0.2f, 9600);
    auto ref = Reference(clip, 9600);
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " chunk " + std::to_string(c.chunk));
        Voice v(device);
        v.clip(clip);
        v.PlayDelayed(c.delay);
        EXPECT_TRUE(v.isPlaying());  // waiting counts as playing
        auto out = Run(24000, c.chunk);
        long delayFrames = std::lround(c.delay * kRate);
        // It starts at the first frame boundary at or after the delay, already that far into the clip.
        long start = (delayFrames + c.chunk - 1) / c.chunk * c.chunk;
        EXPECT_EQ(Peak(out, 0, start * 2), 0.0f);
        EXPECT_GT(Peak(out, start * 2, (start + 64) * 2), 0.0f);
        size_t fade = start > delayFrames ? c.chunk * 2 : 0;
        ExpectScaled(out, ref, 1.0f, start * 2, out.size(), delayFrames * 2, fade);
        v.Stop();
        Run(4800);
    }
}

TEST_F(VoiceLoopback, StopEndsTheOutputAndStartSampleSeeks) {
    auto clip = Tone(0.2f, 48000);
    auto ref = Reference(clip, 48000);

    Voice v(device);
    v.clip(clip);
    v.Play();
    auto playing = Run(4800);
    EXPECT_GT(Peak(playing), 0.05f);
    v.Stop();
    EXPECT_FALSE(v.isPlaying());
    auto afterStop = Run(4800);
    EXPECT_EQ(Peak(afterStop), 0.0f);

    v.timeSamples(30000);
    EXPECT_EQ(v.timeSamples(), 30000);
    v.Play();
    auto seeked = Run(9600);
    ExpectScaled(seeked, ref, 1.0f, 0, seeked.size(), -30000 * 2, 480 * 2);
    EXPECT_EQ(v.timeSamples(), 39600);  // frame-exact playhead
    EXPECT_NEAR(v.time(), 39600.0f / kRate, 1e-6f);

    // Runs off the end of the clip by itself, then reads as stopped.
    auto tail = Run(9600);
    EXPECT_EQ(Peak(tail, (48000 - 39600 + 8) * 2), 0.0f);
    EXPECT_FALSE(v.isPlaying());

    // Pause holds the playhead and the output.
    v.Play();
    Run(4800);
    v.Pause();
    int held = v.timeSamples();
    EXPECT_EQ(Peak(Run(4800)), 0.0f);
    EXPECT_EQ(v.timeSamples(), held);
    EXPECT_TRUE(v.isPlaying());
    v.UnPause();
    EXPECT_GT(Peak(Run(4800)), 0.05f);
}

TEST_F(VoiceLoopback, SpatialBlendPlacesTheSound) {
    auto clip = Tone(0.2f, 24000);
    auto flat = Reference(clip, 24000);
    float flatRms = ChannelRms(flat, 0);
    ASSERT_NEAR(flatRms, ChannelRms(flat, 1), 1e-6f);

    enum class Side { Centre, Right, Left };
    struct Case {
        const char* label;
        float blend;
        Vector3 position;
        float listenerYaw;
        Side side;
        float levelVsFlat;  // centre cases: expected RMS ratio; 0 = not checked
    };
    const Case cases[] = {
        {"flat ignores position", 0.0f, {6, 0, 0}, 0.0f, Side::Centre, 1.0f},
        {"right of listener", 1.0f, {2, 0, 0}, 0.0f, Side::Right, 0.0f},
        {"left when listener turns round", 1.0f, {2, 0, 0}, 180.0f, Side::Left, 0.0f},
        {"left of listener", 1.0f, {-2, 0, 0}, 0.0f, Side::Left, 0.0f},
        {"turned right: ahead is on the left", 1.0f, {0, 0, 3}, 90.0f, Side::Left, 0.0f},
        {"ahead, fully positional", 1.0f, {0, 0, 8}, 0.0f, Side::Centre, 1.0f / 8},
        {"ahead, half blend: halfway", 0.5f, {0, 0, 8}, 0.0f, Side::Centre, 1.0f / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        device.SetListener(Vector3::zero(), Quaternion::Euler(0, c.listenerYaw, 0));
        Voice v(device);
        v.clip(clip);
        v.spatialBlend(c.blend);
        v.position(c.position);
        v.Play();
        auto out = Run(24000);
        v.Stop();
        Run(4800);
        float l = ChannelRms(out, 0), r = ChannelRms(out, 1);
        switch (c.side) {
            case Side::Centre:
                EXPECT_NEAR(l, r, 1e-3f * flatRms);
                EXPECT_NEAR(l / flatRms, c.levelVsFlat, 0.02f * c.levelVsFlat);
                break;
            case Side::Right:
                EXPECT_GT(r, 2 * l);
                break;
            case Side::Left:
                EXPECT_GT(l, 2 * r);
                break;
        }
    }
}
