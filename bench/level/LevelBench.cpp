// bench_level: the level played headless by the autoplay bot from start to the success page,
// several times over. Prints each run, then one last line with game seconds per wall second and
// the peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/GameSetup.h"
#include "app/RunReport.h"
#include "crowd/PlayersMove.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Input.h"
#include "game/GameManager.h"

using namespace engine;
using namespace cuff;

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    Log::SetMinLevel(LogLevel::Warning);  // the landing lines would dominate the output
    RegisterGameAndEngineTypes();
    Resources::SetAssetRoot(CUFF_ASSET_DIR);
    double gameTotal = 0, wallTotal = 0;
    for (int run = 0; run < runs; ++run) {
        Random::InitState(1000 + run);
        Input::Reset();
        auto start = std::chrono::steady_clock::now();
        auto world = std::make_unique<World>();
        InstallGameSystems(*world, AudioDeviceMode::Silent);
        world->AddSystem(std::make_unique<AutoplayBot>());
        BuildList list = BuildList::Load(CUFF_ASSET_DIR);
        InstallSceneLoader(*world, list);
        std::string error;
        if (!world->LoadSceneNow(0, error)) {
            std::fprintf(stderr, "bench_level: %s\n", error.c_str());
            return 3;
        }
        int frames = 0;
        while (!RunSucceeded() && frames < 60 * 300) {
            world->Frame(1.0f / 60);
            ++frames;
        }
        if (!RunSucceeded()) std::fprintf(stderr, "bench_level: run %d did not reach the success page\n", run);
        double game = world->time().time;
        world.reset();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameTotal += game;
        wallTotal += wall;
        std::printf("run %d: %d frames, %.1f game s in %.3f wall s (%.0fx)\n", run, frames, game, wall, game / wall);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bench_level: %.0f game seconds per wall second, peak memory %.1f MiB\n", gameTotal / wallTotal,
                usage.ru_maxrss / 1024.0);
    return 0;
}
