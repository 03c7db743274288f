// bench_audio, the game's sound service: play requests through AudioManager's voice pool, built
// from the authored "SYS Audio Manager" template. After a warm-up that fills the pool with 32
// voices, each iteration makes 10,000 requests, each one first releasing the voice of the request
// 32 before it, so the pool is never empty. "per_request" is the cost of one play plus its
// release; "voices_created" must stay 0.
#include <benchmark/benchmark.h>

#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

using namespace engine;

namespace {

constexpr int kRequests = 10000;
constexpr int kConcurrent = 32;

void ServiceRequests(benchmark::State& state, AudioDeviceMode mode) {
    cuff::RegisterAudioGameTypes();
    Resources::SetAssetRoot(CUFF_ASSET_DIR);
    World world;
    world.AddSystem(std::make_unique<AudioSystem>(mode));
    cuff::AudioManager* m = cuff::AudioManager::Instance();
    if (!m || !m->category) {
        state.SkipWithError("cannot make the sound service from its template");
        return;
    }
    // One-shots without a fade-out, so a stop releases at once.
    std::vector<cuff::AudioData*> sounds;
    for (const char* n : {"ui_click", "coin", "throw", "catch", "landing", "page_in"})
        if (cuff::AudioData* d = (*m->category)[n]) sounds.push_back(d);
    m->category->Load();
    std::vector<Ref<cuff::AudioUnit>> ring(kConcurrent);
    for (auto& r : ring) r = m->Play(sounds[0]);
    for (auto& r : ring) r->Stop();
    world.Frame(1.0f / 60);
    const size_t made = m->audioUnits.size();

    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            Ref<cuff::AudioUnit>& slot = ring[i % kConcurrent];
            if (cuff::AudioUnit* u = slot.get()) u->Stop();
            slot = m->Play(sounds[i % sounds.size()], Vector3(0, 0, float(i & 7)), 0.9f);
        }
    }
    state.counters["per_request"] = benchmark::Counter(
        kRequests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["voices_created"] = static_cast<double>(m->audioUnits.size() - made);
    if (m->audioUnits.size() != made) state.SkipWithError("the pool made new voices after the warm-up");
}

}  // namespace

BENCHMARK_CAPTURE(ServiceRequests, silent, AudioDeviceMode::Silent)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServiceRequests, loopback, AudioDeviceMode::Loopback)->Unit(benchmark::kMillisecond);
