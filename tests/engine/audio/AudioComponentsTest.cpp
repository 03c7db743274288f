// The component layer: clips and mixers loaded by resource name, mixer files checked, sources in
// a world keeping game time, mixer parameters reaching what a source outputs, and the listener
// following a transform.
#include <gtest/gtest.h>

#include <cmath>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "support/TempAssets.h"

using namespace engine;

namespace {

// Runs the audio components inside a real World. The resource tests load by name, mostly from
// files written under a temporary asset root; the source tests step World::Frame by this fixed
// time and watch isPlaying; the loopback tests also render each frame's samples and compare RMS
// levels. Every test registers the audio types before it loads an asset or adds a component.
constexpr float kFrame = 0.02f;

// A constant level, so a block's RMS is its gain; kept alive by the world's resource cache.
Ref<AudioClip> MakeClip(float seconds, float level = 0.5f, int rate = 48000) {
    // The frame count is cut to a whole number: 0.5 s at 48000 gives 24000 samples.
    auto data =
        AudioClipData::FromSamples("test", rate, 1, std::vector<float>(size_t(seconds * rate), level));
    return static_cast<AudioClip*>(Resources::Get().Adopt(std::make_unique<AudioClip>(std::move(data))));
}

AudioSource* MakeSource(World& world, const Ref<AudioClip>& clip, const char* name = "src") {
    auto* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
    s->clip(clip);
    return s;
}

// Samples are interleaved stereo, so channel 1 from frame 480 starts at index 961 and steps by
// two. An empty range gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& v, int channel, size_t fromFrame = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = fromFrame * 2 + channel; i < v.size(); i += 2, ++n) sum += double(v[i]) * v[i];
    return n ? float(std::sqrt(sum / n)) : 0.0f;
}

}  // namespace

TEST(AudioResources, ClipsAndMixersLoadByName) {
    RegisterAudioTypes();
    World world;
    AudioClip* click = Resources::Load<AudioClip>("audio/ui_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->frequency(), 44100);
    EXPECT_EQ(click->channels(), 1);
    EXPECT_GT(click->samples(), 0);
    EXPECT_NEAR(click->length(), float(click->samples()) / 44100, 1e-6f);
    EXPECT_EQ(click->resourceName(), "audio/ui_click");
    // A second load by the same name must return the same object, not another copy.
    EXPECT_EQ(Resources::Load<AudioClip>("audio/ui_click"), click);

    AudioMixer* mixer = Resources::Load<AudioMixer>("audio/GameMixer");
    ASSERT_NE(mixer, nullptr);
    for (const char* g : {"SoundFX", "Music", "UI", "Env", "OverlayMusic"})
        EXPECT_TRUE(mixer->FindGroup(g)) << g;
    for (const char* p :
         {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume", "Env Volume"}) {
        float dB = 1;
        EXPECT_TRUE(mixer->GetFloat(p, dB)) << p;
    }
    EXPECT_FALSE(mixer->FindGroup("Nope"));
}

TEST(AudioResources, BadFilesNameTheFileAndTheProblem) {
    RegisterAudioTypes();
    test::TempAssets assets;
    // The root must be set before the loads below, which find their names under its resources
    // folder.
    Resources::SetAssetRoot(assets.root());
    auto wav = audiotest::WavBytes(1, 1, 44100, 16, std::vector<uint8_t>(200, 0));
    assets.Write("resources/ok.wav", std::string(wav.begin(), wav.end()));
    assets.Write("resources/broken.wav", "RIFF....nonsense");
    const char* groups = R"("groups": [{"name": "Music", "volume": 0}])";
    // The group defined is "Music" but the parameter points at "Musik", so the file parses and
    // fails only when the name is looked up.
    assets.Write("resources/badparam.json",
                 std::string(R"({"type": "AudioMixer", )") + groups +
                     R"(, "exposedParameters": [{"name": "Music Volume", "group": "Musik"}]})");
    assets.Write("resources/twice.json",
                 R"({"type": "AudioMixer", "groups": [{"name": "UI"}, {"name": "UI"}]})");
    assets.Write("resources/notmixer.json", R"({"type": "AudioClip"})");
    // The clip reference is good, which the load of "ok" below confirms, so the mixer is the only
    // reason this template can fail.
    assets.Write("resources/source.json", R"({"template": {"name": "S", "components": [
        {"type": "AudioSource", "clip": "ok", "outputAudioMixerGroup": {"audioMixer": "badparam", "name": "Music"}}]}})");

    struct Case {
        const char* name;
        bool isMixer;
        // Matched as a substring, so the line may also carry a directory or other text around it.
        const char* wants;  // in the one error line
    };
    const Case cases[] = {
        {"broken", false, "broken.wav"},
        {"missing", false, "missing"},
        {"badparam", true,
         "badparam.json: AudioMixer.exposedParameters[0]: \"Music Volume\" names no group \"Musik\""},
        {"twice", true, "twice.json: AudioMixer.groups: the group \"UI\" is listed twice"},
        {"notmixer", true, "notmixer.json: is not an AudioMixer"},
    };
    World world;
    EXPECT_NE(Resources::Load<AudioClip>("ok"), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row makes the count below cover this one load.
        ScopedLogCapture log;
        // Both branches are cast to Asset* because the conditional operator needs a common type.
        Asset* a = c.isMixer ? static_cast<Asset*>(Resources::Load<AudioMixer>(c.name))
                             : static_cast<Asset*>(Resources::Load<AudioClip>(c.name));
        EXPECT_EQ(a, nullptr);
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_NE(log.sink().lines[0].second.find(c.wants), std::string::npos) << log.sink().lines[0].second;
    }
    // A data file that references the bad mixer fails to load and says where.
    ScopedLogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("source"), nullptr);
    // The mixer and the template that uses it both fail, yet together they may log just one line,
    // which must name the field holding the reference.
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_NE(log.sink().lines[0].second.find("AudioSource.outputAudioMixerGroup.audioMixer"),
              std::string::npos)
        << log.sink().lines[0].second;
}

TEST(AudioResources, TemplatesReferenceClipsAndGroupsByName) {
    RegisterAudioTypes();
    test::TempAssets assets;
    Resources::SetAssetRoot(assets.root());
    auto wav = audiotest::WavBytes(1, 1, 44100, 16, std::vector<uint8_t>(882, 0));  // 441 frames
    assets.Write("resources/audio/blip.wav", std::string(wav.begin(), wav.end()));
    assets.Write("resources/audio/Mix.json", R"({"type": "AudioMixer",
        "groups": [{"name": "UI", "volume": -6}], "exposedParameters": [{"name": "UI Volume", "group": "UI"}]})");
    assets.Write("resources/Speaker.json", R"({"template": {"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "audio/blip", "volume": 0.5, "pitch": 1.5, "loop": true,
         "spatialBlend": 0.25, "outputAudioMixerGroup": {"audioMixer": "audio/Mix", "name": "UI"}}]}})");
    World world;
    GameObject* tpl = Resources::LoadTemplate("Speaker");
    ASSERT_NE(tpl, nullptr);
    auto* s = tpl->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->samples(), 441);
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.25f);
    EXPECT_TRUE(s->outputAudioMixerGroup());
    // The template's reference and a load by name must share one mixer, or a volume set through
    // one would not be seen through the other.
    EXPECT_EQ(s->outputAudioMixerGroup().audioMixer.get(), Resources::Load<AudioMixer>("audio/Mix"));
    float dB = 0;
    EXPECT_TRUE(s->outputAudioMixerGroup().audioMixer->GetFloat("UI Volume", dB));
    // The exposed parameter starts at its group's volume from the file. Starting dB at 0 shows
    // that GetFloat really wrote the value.
    EXPECT_FLOAT_EQ(dB, -6.0f);
}

// Sources keep game time on a silent device, through the world's frame loop.
TEST(AudioSourceWorld, PlaysDelaysAndStopsInGameTime) {
    struct Case {
        const char* label;
        float delay;
        float startAt;  // seconds into the clip, set through time before playing
        bool loop;
        // Counted from the play call: the delay plus what is left of the 0.5 s clip. Delayed gives
        // 0.3 + 0.5 = 0.8, and from the middle gives 0.5 - 0.2 = 0.3.
        float endsAfter;  // < 0: still playing after 2 s
    };
    const Case cases[] = {
        {"plain", 0.0f, 0.0f, false, 0.5f},
        {"delayed", 0.3f, 0.0f, false, 0.8f},
        {"from the middle", 0.0f, 0.2f, false, 0.3f},
        {"looping", 0.0f, 0.0f, true, -1.0f},
    };
    RegisterAudioTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
        AudioSource* s = MakeSource(world, MakeClip(0.5f));
        s->loop(c.loop);
        // Set before playing, this position must survive PlayDelayed, or the clip would run its
        // full 0.5 s.
        s->time(c.startAt);
        EXPECT_NEAR(s->time(), c.startAt, 1e-4f);
        s->PlayDelayed(c.delay);
        EXPECT_TRUE(s->isPlaying());
        float endedAt = -1;
        // 100 frames of 0.02 s make the 2 s limit. The negative endedAt means still playing, and
        // the loop ends at the first frame that finds the source stopped.
        for (int f = 1; f <= 100 && endedAt < 0; ++f) {
            world.Frame(kFrame);
            if (!s->isPlaying()) endedAt = f * kFrame;
        }
        // The end is seen only between frames, so it may be noticed up to one frame late; the
        // extra 1e-4 absorbs float rounding.
        if (c.endsAfter < 0)
            EXPECT_LT(endedAt, 0.0f);
        else
            EXPECT_NEAR(endedAt, c.endsAfter, kFrame + 1e-4f);
    }
}

TEST(AudioSourceWorld, DisablingSilencesAndADisabledSourceDoesNotStart) {
    RegisterAudioTypes();
    World world;
    world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
    // Only 0.02 s of this 1 s clip is played, so a stop below cannot be the clip running out.
    AudioSource* s = MakeSource(world, MakeClip(1.0f));
    s->Play();
    world.Frame(kFrame);
    ASSERT_TRUE(s->isPlaying());
    s->enabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->enabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Deactivating the object must stop the source just as disabling the component does.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceWorld, AWorldWithoutASystemGetsASilentOne) {
    RegisterAudioTypes();
    World world;
    AudioSource* s = MakeSource(world, MakeClip(0.1f));
    s->Play();
    // No system was added here, so by the time Play has returned the world must have made its own.
    ASSERT_NE(world.GetSystem<AudioSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<AudioSystem>()->device().backend(), AudioBackend::Silent);
    EXPECT_TRUE(s->isPlaying());
    // Six frames are 0.12 s, just past the end of the 0.1 s clip.
    for (int f = 0; f < 6; ++f) world.Frame(kFrame);
    EXPECT_FALSE(s->isPlaying());
}

// Measured on the loopback device: mixer parameters set the level of the group's sources, and the
// listener follows the transform it is given.
class AudioSourceLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        system = world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Loopback));
        ASSERT_EQ(system->device().backend(), AudioBackend::Loopback);
        // Two seconds outlast every test here; the longest runs 12 frames, or 0.24 s, so the level
        // never drops because the clip ended.
        clip = MakeClip(2.0f, 0.5f);
    }
    // One frame of the loop, then the device renders that frame's worth.
    std::vector<float> Frame() {
        // The world updates first, so a change made by a test reaches the device before the block
        // that is measured.
        world.Frame(kFrame);
        return system->device().RenderLoopback(int(kFrame * AudioDevice::kLoopbackRate));
    }
    // Declared before clip so that it is destroyed after it: the reference is released while the
    // world still exists.
    World world;
    AudioSystem* system = nullptr;
    Ref<AudioClip> clip;
};

TEST_F(AudioSourceLoopback, MixerParametersSetTheGroupLevel) {
    auto mixer = AudioMixer::Standard();
    AudioSource* s = MakeSource(world, clip);
    s->outputAudioMixerGroup(mixer->FindGroup("UI"));
    s->Play();
    // The first block is thrown away because it may hold the start of the voice; the level is
    // taken from later samples.
    Frame();
    float full = Rms(Frame(), 0, 480);
    // Guards the divisions below: with silent output the ratios would mean nothing.
    ASSERT_GT(full, 0.1f);
    struct Case {
        const char* parameter;
        float dB;
        float ratio;  // to the level at 0 dB; each row keeps the rows before it
    };
    // Rows build on each other. Turning Music down leaves the UI source at 0.5, -200 dB is as
    // silent as -80, and the last row shows that a muted group comes back to full level.
    const Case cases[] = {
        {"UI Volume", -6.0206f, 0.5f}, {"Music Volume", -80.0f, 0.5f}, {"UI Volume", -80.0f, 0.0f},
        {"UI Volume", -200.0f, 0.0f},  {"UI Volume", 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.dB));
        ASSERT_TRUE(mixer->SetFloat(c.parameter, c.dB));
        Frame();  // the library ramps a gain change over its next mix
        EXPECT_NEAR(Rms(Frame(), 0, 480) / full, c.ratio, 0.01f);
    }
    EXPECT_FALSE(mixer->SetFloat("No Such Volume", -10.0f));
    float dB = 1;
    ASSERT_TRUE(mixer->GetFloat("UI Volume", dB));
    // Still the value from the last row, so the refused SetFloat changed nothing.
    EXPECT_FLOAT_EQ(dB, 0.0f);
}

TEST_F(AudioSourceLoopback, ListenerFollowsTheGivenTransform) {
    Transform& ear = world.CreateGameObject("ear")->transform();
    system->SetListenerTransform(&ear);
    AudioSource* s = MakeSource(world, clip);
    s->spatialBlend(1.0f);
    s->transform().position({3, 0, 0});
    s->Play();
    Frame();
    auto out = Frame();
    // A factor of two is far more than rounding could cause, without depending on the library's
    // exact panning.
    EXPECT_GT(Rms(out, 1), 2 * Rms(out, 0)) << "a source to the right is louder on the right";
    ear.rotation(Quaternion::Euler(0, 180, 0));  // turn round: the source is now on the left
    Frame();
    out = Frame();
    EXPECT_GT(Rms(out, 0), 2 * Rms(out, 1));
    // Facing forward again, the ear at x = 6 has the source at x = 3 three units to its left, so
    // this tests position apart from rotation.
    ear.rotation(Quaternion::identity());
    ear.position({6, 0, 0});  // walk past it
    Frame();
    out = Frame();
    EXPECT_GT(Rms(out, 0), 2 * Rms(out, 1));
}

TEST_F(AudioSourceLoopback, WithoutAGivenTransformAnAudioListenerIsFollowed) {
    GameObject* cam = world.CreateGameObject("camera");
    cam->AddComponent<AudioListener>();
    // Placed beyond the source on purpose: a listener left at the origin would hear it on the
    // right, so a louder left channel proves the component is followed.
    cam->transform().position({6, 0, 0});
    AudioSource* s = MakeSource(world, clip);
    s->spatialBlend(1.0f);
    s->transform().position({3, 0, 0});
    s->Play();
    Frame();
    auto out = Frame();
    EXPECT_GT(Rms(out, 0), 2 * Rms(out, 1));
}
