// bench_tween: one frame's transition step with many running tween members, as the game's world
// runs it (TweenSystem, linked transitions, each write going through the member to a transform).
// The time column is one whole World::Frame in milliseconds (the component phases walk every
// member too); "per_member" is that time divided by the members.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "tween/TweenPosition.h"
#include "tween/TweenScale.h"
#include "tween/TweenTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class M>
void BM_RunningMembers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    cuff::RegisterTweenTypes();
    engine::World world;
    world.BeginBatch();
    std::vector<M*> members;
    members.reserve(n);
    for (int i = 0; i < n; ++i) {
        M* m = world.CreateGameObject("Member")->AddComponent<M>();
        m->valueIn = {static_cast<float>(i), 1, 1};
        m->timeIn = 1.0e7f;  // none finishes while measured
        members.push_back(m);
    }
    world.EndBatch();
    world.RunPendingStarts();
    for (M* m : members) m->In();
    world.Frame(kFrame);  // every transition reads its start outside the measurement
    for (auto _ : state) world.Frame(kFrame);
    int running = 0;
    for (M* m : members) running += m->State() ? 1 : 0;
    if (running != n) state.SkipWithError("members finished during the run");
    state.counters["per_member"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningMembers<cuff::TweenPosition>)
    ->ArgName("members")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningMembers<cuff::TweenScale>)->ArgName("members")->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
