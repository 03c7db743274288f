// bench_level: the level played headless by the autoplay bot from start to the success page,
// several times over. The scene load is timed apart from the play: the play's speed is game
// seconds per wall second of frames alone; the same against the thread's CPU time is printed
// beside it, as on a shared machine the wall clock also counts the time other programs held the
// core. When built with the generated crowded variant (five times the enemies and bystanders), the
// same runs on it give the per-frame cost against the shipped level's. The last line has the play's
// speed, the load time and the peak resident memory of the shipped level's runs.
//
// The game writes its record through to disk on every pickup (temp file, fsync, rename). On a busy
// disk those syncs took longer than the play itself, so by default the bench's throwaway save lives
// in memory-backed /dev/shm when there is one: the writes still run, their disk latency is not
// counted. --disk keeps it in the temp directory to measure with it.
//
// Baked navigation meshes are kept as the game keeps them, in a cache folder (here inside the
// bench's throwaway data folder): a load that finds its level's mesh there reads it back, one that
// does not bakes it and writes it there. The two are reported apart: the cached load is what a
// player waits for on every start after the first.
// Usage: bench_level [RUNS] [--disk]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/GameSetup.h"
#include "app/RunReport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/render/Input.h"

using namespace engine;
using namespace cuff;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    int frames = 0;
    double game = 0, load = 0, play = 0, playCpu = 0;  // seconds
    bool baked = false;  // the load baked a navigation mesh the cache did not have
    bool succeeded = false;
};

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Files in the navigation mesh cache: a bake adds one.
size_t CachedMeshes() {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(NavMeshData::CacheDirectory(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// file empty: build scene 0.
bool PlayOnce(uint32_t seed, const std::string& file, Run& out) {
    Random::InitState(seed);
    Input::Reset();
    const size_t meshesBefore = CachedMeshes();
    auto start = Clock::now();
    auto world = std::make_unique<World>();
    InstallGameSystems(*world, AudioDeviceMode::Silent);
    world->AddSystem(std::make_unique<AutoplayBot>());
    BuildList list = BuildList::Load(CUFF_ASSET_DIR);
    InstallSceneLoader(*world, list);
    std::string error;
    if (file.empty()) {
        if (!world->LoadSceneNow(0, error)) {
            std::fprintf(stderr, "bench_level: %s\n", error.c_str());
            return false;
        }
    } else {
        try {
            world->BeginBatch();
            LoadSceneFile(*world, file);
            world->EndBatch();
            world->RunPendingStarts();
        } catch (const engine::LoadError& e) {
            std::fprintf(stderr, "bench_level: %s\n", e.what());
            return false;
        }
    }
    out.load = Since(start);
    out.baked = CachedMeshes() > meshesBefore;
    auto playStart = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    while (!RunSucceeded() && out.frames < 60 * 300) {
        world->Frame(1.0f / 60);
        ++out.frames;
    }
    out.play = Since(playStart);
    out.playCpu = ThreadCpuSeconds() - cpuStart;
    out.succeeded = RunSucceeded();
    out.game = world->time().time;
    return true;
}

struct Totals {
    double game = 0, play = 0, playCpu = 0;
    double load[2] = {};  // seconds of loads that found the mesh cached [0] and that baked it [1]
    int loads[2] = {};
    long frames = 0;
    int runs = 0;
    double MeanLoadMs(bool baked) const { return loads[baked] ? load[baked] / loads[baked] * 1e3 : 0.0; }
    std::string LoadText() const {
        char text[160];
        if (!loads[1])
            std::snprintf(text, sizeof text, "%.1f ms (navmesh from the cache)", MeanLoadMs(false));
        else if (!loads[0])
            std::snprintf(text, sizeof text, "%.1f ms (baking the navmesh)", MeanLoadMs(true));
        else
            std::snprintf(text, sizeof text, "%.1f ms with the navmesh from the cache, %.1f ms baking it",
                          MeanLoadMs(false), MeanLoadMs(true));
        return text;
    }
};

bool PlayRuns(const char* label, const std::string& file, int runs, Totals& t) {
    for (int run = 0; run < runs; ++run) {
        Run r;
        if (!PlayOnce(1000 + run, file, r)) return false;
        if (!r.succeeded) std::fprintf(stderr, "bench_level: %s run %d did not reach the success page\n", label, run);
        t.game += r.game;
        t.load[r.baked] += r.load;
        ++t.loads[r.baked];
        t.play += r.play;
        t.playCpu += r.playCpu;
        t.frames += r.frames;
        ++t.runs;
        std::printf(
            "%s run %d: load %.1f ms%s; %d frames, %.1f game s in %.3f wall s (%.0fx), %.1f us a frame "
            "(%.1f us CPU)\n",
            label, run, r.load * 1e3, r.baked ? " (navmesh baked)" : "", r.frames, r.game, r.play, r.game / r.play, r.play / r.frames * 1e6,
            r.playCpu / r.frames * 1e6);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool disk = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--disk")
            disk = true;
        else if ((runs = std::atoi(argv[i])) < 1) {
            std::fprintf(stderr,
                         "bench_level: usage: bench_level [RUNS] [--disk]; RUNS is a positive number\n");
            return 2;
        }
    }
    Log::SetMinLevel(LogLevel::Warning);  // the landing lines would dominate the output
    // The game saves its record as it plays: keep the player's own save out of it.
    std::error_code ignored;
    const bool shm =
        !disk && std::filesystem::is_directory("/dev/shm", ignored) && access("/dev/shm", W_OK) == 0;
    const std::filesystem::path dataDir =
        (shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
        ("cuffchase-bench-" + std::to_string(getpid()));
    std::printf("bench_level: the save store is in %s\n", dataDir.parent_path().c_str());
    SaveStore::SetDefault(dataDir);
    NavMeshData::SetCacheDirectory(dataDir / "navmesh");
    RegisterGameAndEngineTypes();
    Resources::SetAssetRoot(CUFF_ASSET_DIR);
    Totals level;
    if (!PlayRuns("level", "", runs, level)) return 3;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double peakMiB = usage.ru_maxrss / 1024.0;
#ifdef CUFF_CROWDED_LEVEL
    Totals crowded;
    if (!PlayRuns("5x level", CUFF_CROWDED_LEVEL, runs, crowded)) return 3;
    double perFrame1 = level.play / double(level.frames), perFrame5 = crowded.play / double(crowded.frames);
    double cpuFrame1 = level.playCpu / double(level.frames),
           cpuFrame5 = crowded.playCpu / double(crowded.frames);
    std::printf(
        "bench_level: 5x enemies and bystanders: %.1f us a frame against %.1f (%.2fx); CPU %.1f us "
        "against %.1f (%.2fx); load %s\n",
        perFrame5 * 1e6, perFrame1 * 1e6, perFrame5 / perFrame1, cpuFrame5 * 1e6, cpuFrame1 * 1e6,
        cpuFrame5 / cpuFrame1, crowded.LoadText().c_str());
#endif
    std::printf(
        "bench_level: %.0f game seconds per wall second of play (%.1f us a frame), %.0f per CPU second "
        "(%.1f us); scene load %s, not counted; peak memory %.1f MiB\n",
        level.game / level.play, level.play / double(level.frames) * 1e6, level.game / level.playCpu,
        level.playCpu / double(level.frames) * 1e6, level.LoadText().c_str(), peakMiB);
    std::filesystem::remove_all(dataDir, ignored);
    return 0;
}
