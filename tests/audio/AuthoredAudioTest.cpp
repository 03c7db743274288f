// The authored sound data: the "SYS Audio Manager" template with its catalogue, mixer and voice
// template; every catalogued sound plays through it; the service ends with its scene; rendered
// through it, the sounds sit at levels that go together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioCategory.h"
#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

using namespace engine;
using cuff::AudioManager;

TEST(AuthoredAudio, TheServiceTemplatePlaysEveryCataloguedSound) {
    cuff::RegisterAudioGameTypes();
    World world;
    world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(AudioManager::Instance(), m);
    ASSERT_TRUE(m->category && m->audioMixer && m->playingArea && m->idleArea && m->audioUnitPrefab);
    EXPECT_TRUE(m->playingArea->IsChildOf(&m->transform()));
    EXPECT_GT(m->playQueueGap, 0.0f);
    EXPECT_GT(m->playQueueMaxLength, 0);

    const char* sounds[] = {"ui_click",       "page_in", "page_out", "throw",      "catch", "explosion",
                            "vehicle_change", "landing", "success",  "music_loop", "coin",  "diamond"};
    cuff::AudioCategory& cat = *m->category;
    EXPECT_EQ(cat.audioDataList.size(), std::size(sounds));
    cat.Load();
    for (const char* name : sounds) {
        SCOPED_TRACE(name);
        cuff::AudioData* d = cat[name];
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->mixerGroup);
        EXPECT_EQ(d->mixerGroup.audioMixer.get(), m->audioMixer.get());
        ASSERT_FALSE(d->clips.empty());
        EXPECT_TRUE(d->clips[0]->isLoaded());
        Ref<cuff::AudioUnit> u = m->Play(name);
        ASSERT_TRUE(u);
        EXPECT_TRUE(u->IsPlaying());
        EXPECT_EQ(u->AudioSource()->clip().get(), d->clips[0].get());
        EXPECT_EQ(u->AudioSource()->outputAudioMixerGroup().name, d->mixerGroup.name);
        EXPECT_EQ(u->transform().parent(), m->playingArea.get());
    }
    ASSERT_TRUE(cat["music_loop"]->loop);
    world.Frame(0.02f);

    // A scene load ends the service with its voices; the next use makes a fresh one.
    std::vector<Ref<cuff::AudioUnit>> units(m->audioUnits.begin(), m->audioUnits.end());
    world.SetSceneLoader([](World&, int, std::string&) { return true; });
    world.LoadScene(0);
    world.Frame(0.02f);
    EXPECT_FALSE(AudioManager::instance);
    for (auto& u : units) EXPECT_FALSE(u);
    AudioManager* fresh = AudioManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->audioUnits.empty());
}

namespace {

// Loudness as a listener weighs it (a high-pass and a presence shelf, as broadcast meters do), of
// the loudest `window` seconds of a stereo render, in dB.
double Loudness(const std::vector<float>& stereo, int rate, double window) {
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double x) {
            double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    const double pi = 3.14159265358979;
    double A = std::pow(10.0, 4.0 / 40), w = 2 * pi * 1681 / rate, c = std::cos(w), al = std::sin(w) / (2 * 0.7071),
           r = 2 * std::sqrt(A) * al, a0 = (A + 1) - (A - 1) * c + r;
    Biquad shelf{A * ((A + 1) + (A - 1) * c + r) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                 A * ((A + 1) + (A - 1) * c - r) / a0, 2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - r) / a0};
    w = 2 * pi * 38 / rate, c = std::cos(w), al = std::sin(w) / (2 * 0.5), a0 = 1 + al;
    Biquad hp{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
    std::vector<double> sq(stereo.size() / 2);
    for (size_t i = 0; i < sq.size(); ++i) {
        double k = hp.Run(shelf.Run(0.5 * (stereo[2 * i] + stereo[2 * i + 1])));
        sq[i] = k * k;
    }
    size_t n = std::min(sq.size(), size_t(window * rate));
    double sum = 0, best = 0;
    for (size_t i = 0; i < sq.size(); ++i) {
        sum += sq[i];
        if (i >= n) sum -= sq[i - n];
        if (i + 1 >= n) best = std::max(best, sum / double(n));
    }
    return 10 * std::log10(best + 1e-20);
}

}  // namespace

TEST(AuthoredAudio, SoundsSitAboveTheMusicAndNoneBlasts) {
    cuff::RegisterAudioGameTypes();
    World world;
    auto* system = world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Loopback));
    if (system->device().backend() != AudioBackend::Loopback) GTEST_SKIP() << "no loopback device here";
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    const int rate = AudioDevice::kLoopbackRate;
    constexpr float kFrame = 1.0f / 60;
    // Each sound alone through the service, its voice, its mixer group and the device.
    auto render = [&](const char* name, float seconds) {
        Ref<cuff::AudioUnit> voice = m->Play(name);
        std::vector<float> out;
        for (int f = 0; f < int(seconds / kFrame); ++f) {
            world.Frame(kFrame);
            std::vector<float> chunk = system->device().RenderLoopback(int(kFrame * rate));
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        if (voice && voice->IsPlaying()) voice->Stop();
        for (int f = 0; f < 90; ++f) {  // let a fade-out finish before the next sound
            world.Frame(kFrame);
            system->device().RenderLoopback(int(kFrame * rate));
        }
        return out;
    };
    std::vector<float> music = render("music_loop", 9.0f);
    music.erase(music.begin(), music.begin() + 2 * rate);  // past its fade-in
    const double bed = Loudness(music, rate, 1e9);
    struct Case {
        const char* name;
        double above;  // at least this many dB over the music
    };
    const Case cases[] = {{"ui_click", 4}, {"page_in", 4}, {"page_out", 4},       {"throw", 4},
                          {"catch", 4},    {"coin", 4},    {"diamond", 4},        {"landing", 3},
                          {"explosion", 8}, {"success", 6}, {"vehicle_change", 4}};
    for (const Case& c : cases) {
        double level = Loudness(render(c.name, 2.5f), rate, 0.4) - bed;
        RecordProperty(c.name, std::to_string(level));
        EXPECT_GE(level, c.above) << c.name << " is buried under the music";
        EXPECT_LE(level, 16.0) << c.name << " blasts over everything";
    }
}
