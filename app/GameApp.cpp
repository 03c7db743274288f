// The run: set-up, the first scene, the frame loop, the stop conditions and the report.
#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/DemoComponents.h"
#include "app/Report.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"

#ifndef CUFF_ASSET_DIR
#define CUFF_ASSET_DIR "assets"
#endif

using namespace engine;

namespace cuff {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterDemoTypes();
}

namespace {

std::filesystem::path AssetRoot(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("CUFFCHASE_ASSETS"); env && *env) return env;
    return CUFF_ASSET_DIR;
}

int LoadError(const std::string& message) {
    std::fprintf(stderr, "cuffchase: %s\n", message.c_str());
    return 3;
}

}  // namespace

int RunGame(const Options& o) {
    auto wallStart = std::chrono::steady_clock::now();
    Application::isHeadless = true;
    Application::isDevelopment = o.dev;
    if (!o.headless) Log::Info("cuffchase: no window yet in this build; running headless");

    uint32_t seed = o.seed ? *o.seed : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    std::filesystem::path dataDir = o.dataDir.empty() ? SaveStore::DefaultDataDir() : std::filesystem::path(o.dataDir);
    SaveStore::SetDefault(dataDir);

    RegisterAllTypes();
    std::filesystem::path root = AssetRoot(o);
    Resources::SetAssetRoot(root);

    World world;
    std::string sceneName;
    try {
        BuildList list = BuildList::Load(root);
        InstallSceneLoader(world, list);
        std::string error;
        bool isFile = o.scene.size() > 5 && o.scene.compare(o.scene.size() - 5, 5, ".json") == 0;
        if (isFile) {
            world.BeginBatch();
            try {
                LoadSceneFile(world, o.scene);
            } catch (...) {
                world.EndBatch();
                throw;
            }
            world.EndBatch();
            world.RunPendingStarts();
            sceneName = std::filesystem::path(o.scene).stem().string();
            world.activeSceneName(sceneName);
        } else {
            int index = o.scene.empty() ? 0 : list.IndexOf(o.scene);
            if (index < 0) return LoadError("build.json: no scene named \"" + o.scene + "\"");
            if (!world.LoadSceneNow(index, error)) return LoadError(error);
            sceneName = world.activeSceneName();
        }
    } catch (const engine::LoadError& e) {
        return LoadError(e.what());
    }

    const float frameRate = Application::targetFrameRate > 0 ? static_cast<float>(Application::targetFrameRate) : 60.0f;
    const float dt = 1.0f / frameRate;
    long frames = 0;
    bool noLimit = o.frames < 0 && o.seconds < 0 && !o.untilSuccess;
    if (noLimit) Log::Info("cuffchase: running until stopped (use --frames, --seconds or --until-success)");
    while (true) {
        if (o.frames >= 0 && frames >= o.frames) break;
        if (o.seconds >= 0 && world.time().time >= o.seconds - 1e-6) break;
        world.Frame(dt);
        ++frames;
        if (!world.loadError().empty()) return LoadError(world.loadError());
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!o.report.empty()) {
        Report r;
        r.Set("scene", world.activeSceneName());
        r.Set("result", std::string("running"));
        r.Set("frames", static_cast<long long>(frames));
        r.Set("game_seconds", world.time().time);
        r.Set("wall_seconds", wall);
        r.Set("seed", static_cast<long long>(seed));
        if (!r.Write(o.report)) return 1;
    }
    return 0;
}

}  // namespace cuff
