// Sound definitions: the random draws and their limits, the catalogue's lookups and one-time
// load, and the checks on definition files.
#include <gtest/gtest.h>

#include <set>

#include "AudioRig.h"
#include "audio/AudioCategory.h"
#include "engine/audio/WavBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TempAssets.h"

using namespace engine;
using cuff::AudioCategory;
using cuff::AudioData;

// A draw that used half the variant would pass a bounds check alone, so each case also demands
// that the extremes come close to both ends.
TEST(AudioData, DrawsStayInsideTheirRanges) {
    struct Case {
        const char* label;
        float base, variant;
        float (AudioData::*draw)() const;
        float lo, hi;  // every draw inside, and draws come near both ends
    };
    // The limits are base minus and plus variant, cut to 0..1 for volume alone: 0.9 +- 0.3 gives
    // 0.6..1.2 and ends at 1.0, while pitch 0.2 +- 0.5 keeps its full -0.3..0.7.
    const Case cases[] = {
        {"volume clamped at 1", 0.9f, 0.3f, &AudioData::Volume, 0.6f, 1.0f},
        {"volume clamped at 0", 0.1f, 0.3f, &AudioData::Volume, 0.0f, 0.4f},
        {"pitch +-0.2", 1.0f, 0.2f, &AudioData::Pitch, 0.8f, 1.2f},
        {"pitch may go negative", 0.2f, 0.5f, &AudioData::Pitch, -0.3f, 0.7f},
        {"no variation", 0.7f, 0.0f, &AudioData::Volume, 0.7f, 0.7f},
    };
    // A fixed seed repeats the same draws on every run, so the nearness checks cannot fail now and
    // then by chance.
    Random::InitState(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AudioData d;
        // Both pairs get the same numbers; the member pointer in the case decides which of the two
        // draws is measured.
        d.volume = d.pitch = c.base;
        d.volumeVariant = d.pitchVariant = c.variant;
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 4000; ++i) {
            float v = (d.*c.draw)();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The 1e-6 only absorbs float rounding at the ends.
        EXPECT_GE(lo, c.lo - 1e-6f);
        EXPECT_LE(hi, c.hi + 1e-6f);
        EXPECT_NEAR(lo, c.lo, 0.01f);
        EXPECT_NEAR(hi, c.hi, 0.01f);
    }
}

TEST(AudioData, DelaysAndClips) {
    struct Case {
        Vector2 delay;
        float lo, hi;
    };
    // Equal ends make a fixed delay, which must come back exactly.
    const Case cases[] = {{{0.5f, 0.5f}, 0.5f, 0.5f}, {{0, 0}, 0, 0}, {{0.1f, 0.3f}, 0.1f, 0.3f}};
    for (const Case& c : cases) {
        AudioData d;
        d.delay = c.delay;
        for (int i = 0; i < 200; ++i) {
            float v = d.Delay();
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        }
    }
    audiotest::AudioRig rig;
    AudioData d;
    EXPECT_FALSE(d.Clip()) << "no clips: no clip, not a crash";
    AudioClip* a = rig.Clip(0.1f);
    d.clips = {a};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(d.Clip().get(), a);
    d.clips = {a, rig.Clip(0.1f), rig.Clip(0.1f)};
    // With even picks, 200 tries over three clips leave practically no chance of missing one.
    std::set<AudioClip*> seen;
    for (int i = 0; i < 200; ++i) seen.insert(d.Clip().get());
    EXPECT_EQ(seen.size(), 3u) << "every clip gets picked";
}

TEST(AudioCategory, IndexersAndLoad) {
    audiotest::AudioRig rig;
    AudioData* listed = rig.Sound(0.1f);
    AudioData* named = rig.Sound(0.1f);
    AudioCategory cat;
    // One sound is only in the list and the other only in the dictionary, so a lookup that read
    // the wrong container would show.
    cat.audioDataList = {listed};
    cat.audioDataDictionary = {{"click", named}};
    EXPECT_EQ(cat[0], listed);
    // -1 and 1 are the first indexes outside a list of one; both must give null.
    EXPECT_EQ(cat[-1], nullptr);
    EXPECT_EQ(cat[1], nullptr);
    EXPECT_EQ(cat["click"], named);
    EXPECT_EQ(cat["nope"], nullptr);

    cat.Load();
    EXPECT_TRUE(cat.isAudioClipsLoaded);
    EXPECT_TRUE(listed->clips[0]->isLoaded());
    EXPECT_FALSE(named->clips[0]->isLoaded()) << "sounds reachable only by name are not loaded";
    AudioData* later = rig.Sound(0.1f);
    // Added after the first Load, this sound would get loaded if the second call walked the list
    // again.
    cat.audioDataList.push_back(later);
    cat.Load();
    EXPECT_FALSE(later->clips[0]->isLoaded()) << "a second Load does nothing";
}

TEST(AudioData, DefinitionFilesThatCannotPlayAreLoadErrors) {
    cuff::RegisterAudioGameTypes();
    test::TempAssets assets;
    Resources::SetAssetRoot(assets.root());
    assets.Write("resources/Mix.json", R"({"type": "AudioMixer", "groups": [{"name": "UI"}]})");
    // The bad-group case needs a clip that really exists, or a missing clip could be reported in
    // place of the group.
    auto wav = audiotest::WavBytes(1, 1, 44100, 16, std::vector<uint8_t>(200, 0));
    assets.Write("resources/c.wav", std::string(wav.begin(), wav.end()));
    struct Case {
        const char* name;
        const char* text;
        const char* wants;
    };
    const Case cases[] = {
        {"noclips", R"({"type": "AudioData", "clips": []})", "noclips.json: AudioData.clips: lists no clip"},
        {"nullclip", R"({"type": "AudioData", "clips": [null]})",
         "nullclip.json: AudioData.clips[0]: is null"},
        {"badgroup",
         R"({"type": "AudioData", "clips": ["c"], "mixerGroup": {"audioMixer": "Mix", "name": "Music"}})",
         "badgroup.json: AudioData.mixerGroup.name: mixer \"Mix\" has no group \"Music\""},
        {"notdata", R"({"type": "AudioMixer"})", "notdata.json: is not an AudioData"},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write(std::string("resources/") + c.name + ".json", c.text);
        // A new capture for each case keeps earlier lines out of the count below.
        ScopedLogCapture log;
        EXPECT_EQ(Resources::Load<AudioData>(c.name), nullptr);
        // Exactly one line: a bad file is reported once. The assert also guards the index into
        // lines that follows.
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_NE(log.sink().lines[0].second.find(c.wants), std::string::npos) << log.sink().lines[0].second;
    }
}
