// bench_tweening, service: cost of one TweenService::Update with many running float transitions, reported per
// transition per frame ("per_tween", seconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tweening/TweenService.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// range(0): transitions (1,000 stay in the core's caches, 100,000 do not); range(1): 1 = each has a
// lifetime check of its own (a function; links to objects step like unlinked ones).
void BM_UpdateRunningFloats(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool linked = state.range(1) != 0;
    engine::TweenService service;
    std::vector<float> values(n, 0.0f);
    bool alive = true;
    for (int i = 0; i < n; ++i) {
        float* v = &values[i];
        // Long enough that none finishes while measured.
        engine::Tween t = service.To<float>([v] { return *v; }, [v](const float& x) { *v = x; },
                                            static_cast<float>(i), 1.0e7f);
        if (linked) t.SetLink([&alive] { return alive; });
    }
    service.Update(kFrame, kFrame);  // every transition reads its start outside the measurement
    for (auto _ : state) {
        service.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    if (service.Count() != n) state.SkipWithError("transitions finished during the run");
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateRunningFloats)
    ->ArgNames({"tweens", "linked"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({100000, 0});

// Start, run to completion and release: the churn of short effects started every frame.
void BM_StartAndFinishShortFloats(benchmark::State& state) {
    engine::TweenService service;
    float value = 0.0f;
    int completions = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            service.To<float>([&value] { return value; }, [&value](const float& x) { value = x; }, 1.0f, 0.0f)
                .OnComplete([&completions] { ++completions; });
        service.Update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(completions);
    state.counters["per_tween"] = benchmark::Counter(
        100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartAndFinishShortFloats);

}  // namespace

BENCHMARK_MAIN();
