// bench_tweening, against tweeny: 10,000 float transitions with an ease (out-quad), stepped once per
// 60 Hz frame, through our TweenService and through tweeny, in the same run. Each iteration times
// one frame of each, alternating, so both see the same machine; the counters give nanoseconds per
// transition per frame for each and their ratio (ours / tweeny; below 1 is faster).
//
// Like for like: the same count, the same curve (out-quad, 1 - (1 - t)^2, in both), the same frame
// (1/60 s; tweeny's 16 whole milliseconds of a duration as long in frames), and every value of both
// lands in a vector that is kept (DoNotOptimize and ClobberMemory after each). Ours writes through
// the setter the game gives it (a std::function the compiler cannot see into); tweeny's step returns
// the value and its loop is in plain view of the optimiser.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <vector>

#include "engine/tweening/TweenService.h"

namespace {

constexpr int kTransitions = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kFrameMs = 16;   // tweeny counts whole units; milliseconds here
constexpr float kSeconds = 1.0e5f;  // long enough that nothing finishes while measured
constexpr uint32_t kMilliseconds = 100000000;

void BM_TenThousandFloatsAgainstTweeny(benchmark::State& state) {
    engine::TweenService service;
    std::vector<float> ours(kTransitions, 0.0f), theirs(kTransitions, 0.0f);
    for (int i = 0; i < kTransitions; ++i) {
        float* v = &ours[i];
        service.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, float(i), kSeconds)
            .SetEase(engine::Ease::OutQuad);
    }
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTransitions);
    for (int i = 0; i < kTransitions; ++i)
        tweens.push_back(
            tweeny::from(0.0f).to(float(i)).during(kMilliseconds).via(tweeny::easing::quadraticOut));
    service.Update(kFrame, kFrame);  // every transition reads its start outside the measurement

    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, theirsSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        service.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(ours.data());
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        for (int i = 0; i < kTransitions; ++i) theirs[i] = tweens[i].step(kFrameMs);
        benchmark::DoNotOptimize(theirs.data());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        theirsSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    if (service.Count() != kTransitions) state.SkipWithError("transitions finished during the run");
    double frames = double(state.iterations());
    state.counters["ours_ns"] = oursSeconds / frames / kTransitions * 1e9;
    state.counters["tweeny_ns"] = theirsSeconds / frames / kTransitions * 1e9;
    state.counters["ratio"] = oursSeconds / theirsSeconds;
}
BENCHMARK(BM_TenThousandFloatsAgainstTweeny)->Unit(benchmark::kMillisecond);

}  // namespace
