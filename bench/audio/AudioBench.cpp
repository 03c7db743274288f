// bench_audio: cost of one-shot requests on a pool of 32 reused voices, silent and on a real
// (loopback) device. Each iteration makes 10,000 requests; "per_request" is the time of one.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoicePool.h"

using namespace engine;

namespace {

constexpr int kRequests = 10000;
constexpr int kPoolSize = 32;

std::shared_ptr<AudioClipData> Blip(float hz) {
    std::vector<float> s(4800);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(6.2831853f * hz * i / 48000.0f);
    return AudioClipData::FromSamples("blip", 48000, 1, std::move(s));
}

// stopEach: every request stops its voice again at once; otherwise voices keep playing and the
// pool steals the oldest when all 32 are busy (the usual one-shot pattern).
void Requests(benchmark::State& state, AudioDeviceMode mode, bool stopEach) {
    AudioDevice device;
    if (!device.Open(mode)) {
        state.SkipWithError("cannot open the audio device");
        return;
    }
    {
        VoicePool pool(device, kPoolSize);
        std::shared_ptr<AudioClipData> clips[2] = {Blip(440), Blip(660)};
        for (auto& c : clips) c->LoadAudioData();
        int sfx = device.mixer().FindGroup("SoundFX");
        for (auto _ : state) {
            for (int i = 0; i < kRequests; ++i) {
                Voice& v = pool.Acquire();
                v.clip(clips[i & 1]);
                v.outputGroup(sfx);
                v.volume(0.8f);
                v.Play();
                if (stopEach) v.Stop();
                if ((i & 31) == 31) device.Update(1.0f / 60);  // a frame goes by now and then
            }
            pool.StopAll();
        }
        state.counters["per_request"] = benchmark::Counter(
            kRequests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    device.Close();
}

}  // namespace

BENCHMARK_CAPTURE(Requests, silent_play_stop, AudioDeviceMode::Silent, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Requests, silent_play_steal, AudioDeviceMode::Silent, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Requests, loopback_play_stop, AudioDeviceMode::Loopback, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Requests, loopback_play_steal, AudioDeviceMode::Loopback, false)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
