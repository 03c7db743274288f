// Frame-loop overhead and scene-file loading at scale.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

using namespace engine;

namespace {

// Measures what the engine costs per frame and per scene load, using components that do no work of
// their own. The frame benchmarks build their world in code and time only the Frame calls. The
// load benchmark writes a temporary scene file, then builds a new world from it in each iteration.
// The three component types below supply the fields that file fills in.
struct Empty : Component {
    float value = 0;
    void Update() override {}
    void FixedUpdate() override {}
    static void Reflect(TypeBuilder<Empty>& t) { t.Field("value", &Empty::value); }
};
struct Tagged : Component {
    int id = 0;
    std::string label;
    static void Reflect(TypeBuilder<Tagged>& t) { t.Field("id", &Tagged::id).Field("label", &Tagged::label); }
};
// The file gives the reference as an object name and the offset as a three-number array, so
// loading also covers looking up links between objects.
struct Linked : Component {
    Ref<GameObject> other;
    Vector3 offset;
    static void Reflect(TypeBuilder<Linked>& t) { t.Field("other", &Linked::other).Field("offset", &Linked::offset); }
};

// 10,000 objects, one component each with an empty Update and FixedUpdate; one frame = one fixed step.
void BM_FrameLoop10k(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateGameObject("o")->AddComponent<Empty>();
    // Done before the timed loop so that the first measured frame does not carry the start work of
    // 10,000 components.
    world.RunPendingStarts();
    for (auto _ : state) world.Frame(0.02f);
    // Each frame makes two calls per component, so 100 iterations count as 2,000,000 calls; the
    // inverted rate is then elapsed time per call.
    state.counters["ns_per_component_call"] =
        benchmark::Counter(2.0 * 10000 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop10k)->Unit(benchmark::kMicrosecond);

// The development overlay's phase timing on an empty world: what the clock reads cost a frame
// (arg 1), against the same frame with timing off (arg 0).
void BM_FramePhaseTiming(benchmark::State& state) {
    World world;
    world.CreateGameObject("o")->AddComponent<Empty>();
    world.RunPendingStarts();
    world.timePhases(state.range(0) != 0);
    for (auto _ : state) world.Frame(0.02f);
}
BENCHMARK(BM_FramePhaseTiming)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

std::filesystem::path WriteBigScene() {
    std::string dir = (std::filesystem::temp_directory_path() / "cuff-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable string; the caller owns
    // the new directory and removes it.
    std::filesystem::path root = mkdtemp(dir.data());
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "resources");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i) {
        std::string name = "obj" + std::to_string(i);
        // Each object links to the one before it and the first to itself: obj3 sits at (0.3, 0,
        // 3), holds value 1.5 and points to obj2.
        objects.push_back({{"name", name},
                           {"position", {i * 0.1, 0, i}},
                           {"components",
                            {{{"type", "Empty"}, {"value", i * 0.5}},
                             {{"type", "Tagged"}, {"id", i}, {"label", name}},
                             {{"type", "Linked"}, {"other", i > 0 ? "obj" + std::to_string(i - 1) : name},
                              {"offset", {1, 2, 3}}}}}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(root / "scenes" / "big.json") << nlohmann::json{{"objects", objects}}.dump();
    return root;
}

// Loading a scene file of 10,000 objects with 3 components each (parse, build, wake, start).
void BM_LoadScene10k(benchmark::State& state) {
    // The registered names must match the "type" strings written into the scene file.
    RegisterType<Empty>("Empty");
    RegisterType<Tagged>("Tagged");
    RegisterType<Linked>("Linked");
    std::filesystem::path root = WriteBigScene();
    Resources::SetAssetRoot(root);
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        InstallSceneLoader(*world, BuildList{{"big"}});
        std::string error;
        if (!world->LoadSceneNow(0, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(world->ObjectCount());
        state.PauseTiming();  // teardown is not part of the load
        // Destroyed here while the clock is paused; left to the end of the scope, it would be
        // timed.
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
