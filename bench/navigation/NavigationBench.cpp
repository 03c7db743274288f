// Navigation on the real level: baking its mesh from the ground (what a scene load pays), the
// nearest-point query, and NavMeshUtils.RandomPoint as the bystander groups use it.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "util/NavMeshUtils.h"

using namespace engine;

namespace {

// The level, loaded once for all benchmarks.
struct Level {
    World world;
    NavMeshSurface* surface = nullptr;
    Level() {
        cuff::RegisterGameAndEngineTypes();
        Resources::SetAssetRoot(CUFF_ASSET_DIR);
        cuff::InstallGameSystems(world, AudioDeviceMode::Silent);
        BuildList list = BuildList::Load(CUFF_ASSET_DIR);
        InstallSceneLoader(world, list);
        std::string error;
        // A failed load is only logged, so the constructor still finishes; the bake benchmark
        // checks `surface` for null before using it.
        if (!world.LoadSceneNow(list.IndexOf("level0"), error)) Log::Error(error);
        surface = world.FindObjectOfType<NavMeshSurface>();
    }
    static Level& Get() {
        // Built on the first call and then shared. Every benchmark calls Get() before its timed
        // loop, so loading the level is never part of a measurement, whichever benchmark runs
        // first.
        static Level level;
        return level;
    }
};

void BM_BakeLevelNavMesh(benchmark::State& state) {
    Level& level = Level::Get();
    if (!level.surface) {
        state.SkipWithError("no NavMeshSurface in level0");
        return;
    }
    const float authored = level.surface->cellSize;
    // The argument is in centimetres and cellSize in metres: 25 becomes 0.25.
    level.surface->cellSize = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        level.surface->BakeNow();
        benchmark::DoNotOptimize(level.surface->data());
    }
    // Read before the rebake below, so the count belongs to the cell size under test.
    state.counters["polygons"] = level.surface->data() ? level.surface->data()->PolygonCount() : 0;
    // The level is shared, so the authored cell size goes back and the mesh is baked again;
    // otherwise later benchmarks would query the mesh of the last argument, 0.5.
    level.surface->cellSize = authored;
    level.surface->BakeNow();
}
// Cell size in centimetres: the default, and coarser ones.
BENCHMARK(BM_BakeLevelNavMesh)->Arg(25)->Arg(35)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SamplePositionOnTheLevel(benchmark::State& state) {
    Level::Get();
    // A fixed seed gives each run of this function the same sequence of points.
    Random::InitState(1);
    int hits = 0, n = 0;
    for (auto _ : state) {
        // Drawing the point happens inside the timed loop, so three Random::Range calls are part
        // of the reported time.
        Vector3 p{Random::Range(-6.0f, 6.0f), Random::Range(-1.0f, 8.0f), Random::Range(-30.0f, 1150.0f)};
        NavMeshHit hit;
        hits += NavMesh::SamplePosition(p, hit, 1.0f);
        ++n;
    }
    state.counters["hit_ratio"] = n ? double(hits) / n : 0;
}
BENCHMARK(BM_SamplePositionOnTheLevel);

void BM_RandomPointNearABystanderGroup(benchmark::State& state) {
    // Called only for its effect: the level has to be loaded even when this benchmark runs alone.
    Level::Get();
    Random::InitState(2);
    for (auto _ : state) {
        Vector3 p;
        benchmark::DoNotOptimize(cuff::NavMeshUtils::RandomPoint({0, 0, 110}, 4, p));
    }
}
BENCHMARK(BM_RandomPointNearABystanderGroup);

}  // namespace

BENCHMARK_MAIN();
