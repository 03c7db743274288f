// bench_render, the real level: build scene 0 as the game loads it, let the autoplay bot play it
// headless to a moment of the run, then time 60 whole frames from there as the game draws them
// (game update, 3D, post-processing, UI) at 540 x 960 in an offscreen context, per quality level.
// The moments cover the run: the start, the chase, the vehicle changes and the cages.
// Arguments: the quality level (0 Low, 1 Medium, 2 High) and the game second to start at.
// With BENCH_RENDER_SHOTS=DIR set, each moment's last frame is written to
// DIR/level_q<quality>_s<second>.png, to compare the look before and after a change.
// Every frame ends with Finish(), so the figure is what llvmpipe really sustains. cpu_ms is the
// processor time of all the process's threads (ours and the rasteriser's) per frame: the steadier
// figure on a busy machine, where fps also depends on what else runs.
#include <benchmark/benchmark.h>

#include <time.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/GameSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/DataAssets.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

struct Display {
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

Display* GetDisplay() {
    static Display* display = [] {
        auto* d = new Display();
        std::string error;
        d->context = GraphicsContext::CreateOffscreen(kWidth, kHeight, &error);
        if (d->context) d->renderer = Renderer::Create(*d->context, &error);
        if (!d->renderer) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        cuff::RegisterGameAndEngineTypes();
        // The game saves its record as it plays: keep the player's own save out of it.
        static const std::filesystem::path dataDir =
            std::filesystem::temp_directory_path() / ("cuffchase-bench-" + std::to_string(getpid()));
        SaveStore::SetDefault(dataDir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dataDir, ignored);
        });
        Resources::SetAssetRoot(CUFF_ASSET_DIR);
        return d;
    }();
    return display;
}

// The level played headless (no renderer attached) from its load to the given game second.
std::unique_ptr<World> PlayTo(double second, int quality, std::string& error) {
    Log::SetMinLevel(LogLevel::Warning);
    Application::isHeadless = false;
    Random::InitState(1);
    Input::Reset();
    Screen::SetSize(kWidth, kHeight);
    auto world = std::make_unique<World>();
    cuff::InstallGameSystems(*world, AudioDeviceMode::Silent);
    world->AddSystem(std::make_unique<cuff::AutoplayBot>());
    UISystem& ui = UISystem::Of(*world);
    BuildList list = BuildList::Load(CUFF_ASSET_DIR);
    InstallSceneLoader(*world, list);
    if (!world->LoadSceneNow(0, error)) return nullptr;
    if (auto* q = Resources::Load<cuff::QualityData>("data/QualityData"))
        q->QualityLevel(static_cast<cuff::QualityLevelType>(quality));
    while (world->time().time < second) world->Frame(1.0f / 60);
    RenderSystem::Get().AddOverlay([&ui](Renderer& r) { ui.Draw(r); }, 100);
    return world;
}

void BM_LevelFrame(benchmark::State& state) {
    Display* d = GetDisplay();
    if (!d->renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::string error;
    std::unique_ptr<World> world = PlayTo(double(state.range(1)), int(state.range(0)), error);
    if (!world) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem& rs = RenderSystem::Get();
    rs.Attach(d->renderer.get());
    // One frame outside the timing: uploads of meshes and textures first seen here.
    world->Frame(1.0f / 60);
    d->renderer->Finish();
    timespec c0{}, c1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    for (auto _ : state) {
        world->Frame(1.0f / 60);
        d->renderer->Finish();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    double cpu = double(c1.tv_sec - c0.tv_sec) + double(c1.tv_nsec - c0.tv_nsec) * 1e-9;
    state.counters["cpu_ms"] = cpu / double(state.iterations()) * 1e3;
    if (const char* dir = std::getenv("BENCH_RENDER_SHOTS"); dir && *dir) {
        std::string path = std::string(dir) + "/level_q" + std::to_string(state.range(0)) + "_s" +
                           std::to_string(state.range(1)) + ".png";
        if (!d->renderer->Screenshot(path, &error)) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(rs.lastStats().drawCalls);
    state.counters["triangles"] = double(rs.lastStats().triangles);
    state.counters["casters"] = double(rs.lastStats().shadowCasters);
    state.counters["samples"] = double(rs.lastStats().samples);
    rs.Attach(nullptr);
    world.reset();
}

void LevelMoments(benchmark::internal::Benchmark* b) {
    for (int quality : {0, 1, 2})
        for (int second : {3, 12, 21, 30}) b->Args({quality, second});
}

BENCHMARK(BM_LevelFrame)->Apply(LevelMoments)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
