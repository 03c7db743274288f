// bench_tweening, members: one frame's transition step with many running tween members, as the game's world
// runs it (TweenSystem, linked transitions, each write going through the member to its target: a
// transform, a canvas group's alpha, a light, or a mesh renderer's property block, copied out and
// handed back at every write).
// The time column is one whole World::Frame in milliseconds (the component phases walk every
// member too); "per_member" is that time divided by the members.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "tween/TweenAlpha.h"
#include "tween/TweenIntensity.h"
#include "tween/TweenMPB.h"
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
        engine::GameObject* go = world.CreateGameObject("Member");
        if constexpr (std::is_same_v<M, cuff::TweenAlpha>) go->AddComponent<engine::CanvasGroup>();
        if constexpr (std::is_same_v<M, cuff::TweenIntensity>) go->AddComponent<engine::Light>();
        if constexpr (std::is_same_v<M, cuff::TweenMPB>) go->AddComponent<engine::MeshRenderer>();
        M* m = go->AddComponent<M>();
        if constexpr (std::is_same_v<M, cuff::TweenMPB>) {
            m->valueName = "_Glow";
            m->valueIn = {static_cast<float>(i), 1, 1, 1};
        } else if constexpr (std::is_same_v<decltype(m->valueIn), float>) {
            m->valueIn = static_cast<float>(i);
            m->startState = {};
        } else {
            m->valueIn = {static_cast<float>(i), 1, 1};
        }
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
BENCHMARK(BM_RunningMembers<cuff::TweenAlpha>)->ArgName("members")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningMembers<cuff::TweenIntensity>)
    ->ArgName("members")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningMembers<cuff::TweenMPB>)->ArgName("members")->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
