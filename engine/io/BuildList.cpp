// The build list (assets/build.json) and the scene loader that builds its scenes into a world.
#include <optional>
#include <string>

#include "engine/io/ResourcePath.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/internal/JsonPrefetch.h"
#include "engine/io/internal/SceneJson.h"

namespace engine {

namespace {

using namespace io_internal;

// Turns build.json into an ordered list of scene names, and an index into that list into a loaded
// scene. Load resolves each name through SceneFile once, so a bad name fails there. The callback
// set by InstallSceneLoader resolves the chosen name again, under Resources::AssetRoot(), before
// it loads the file. An empty path from SceneFile means the name was refused, with the reason left
// in error.
std::filesystem::path SceneFile(const std::filesystem::path& assetRoot, const std::string& name,
                                std::string& error) {
    auto p = ResolveResourcePath(assetRoot / "scenes", name + ".json", error);
    return p ? *p : std::filesystem::path();
}

}  // namespace

BuildList BuildList::Load(const std::filesystem::path& assetRoot) {
    std::filesystem::path file = assetRoot / "build.json";
    std::string f = file.string();
    return Guarded(f, [&] {
        json j = ParseFile(file);
        Ctx c{&f, "", "scenes", nullptr, nullptr};
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            Fail(c, "expected {\"scenes\": [names]}");
        BuildList list;
        for (const json& s : j["scenes"]) {
            if (!s.is_string()) Fail(c, "scene names must be strings");
            // A scene name becomes scenes/<name>.json: it must stay inside the assets.
            std::string error;
            if (SceneFile(assetRoot, s.get<std::string>(), error).empty()) Fail(c, error);
            list.scenes.push_back(s.get<std::string>());
        }
        if (list.scenes.empty()) Fail(c, "the build list is empty");
        return list;
    });
}

// Linear search, so a name listed twice gives its first position; the -1 for an unknown name is an
// index the scene loader rejects.
int BuildList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

void InstallSceneLoader(World& world, BuildList list) {
    // The list is captured by value because the callback is kept by the world and runs after this
    // function has returned.
    world.SetSceneLoader([list](World& w, int index, std::string& error) {
        if (index < 0 || index >= static_cast<int>(list.scenes.size())) {
            error = "build.json: no scene at index " + std::to_string(index);
            return false;
        }
        const std::string& name = list.scenes[index];
        std::filesystem::path file = SceneFile(Resources::AssetRoot(), name, error);
        if (file.empty()) {
            error = "build.json: " + error;
            return false;
        }
        // Declared outside the if so both last through LoadSceneFile; the scope, declared second,
        // is destroyed before the prefetch it was built on, on failure too.
        std::optional<JsonPrefetch> ahead;
        std::optional<JsonPrefetch::Scope> aheadScope;
        if (Resources::Of(w).ClaimReadAhead()) {
            ahead.emplace(Resources::AssetRoot() / "resources", LoadHelperThreads());
            aheadScope.emplace(*ahead);
        }
        try {
            LoadSceneFile(w, file);
        } catch (const LoadError& e) {
            error = e.what();
            return false;
        }
        // Reached only after a successful load, so a failed one does not set the name here.
        w.activeSceneName(name);
        return true;
    });
}

}  // namespace engine
