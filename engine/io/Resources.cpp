// Resource cache: names checked to stay inside assets/resources, loaded once per World.
#include "engine/io/Resources.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/SceneLoader.h"

namespace engine {

namespace {
// Being a function-local static, the path is built on the first call, so code running during
// static initialisation can use it. It is empty until SetAssetRoot runs, and FileFor then looks
// under a relative "resources" folder.
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
// The pair of ext and type identifies an entry: one extension may serve several asset types, and
// one type may have several extensions.
struct LoaderEntry {
    std::string ext;
    std::type_index type;
    AssetLoader load;
};
std::vector<LoaderEntry>& Loaders() {
    static std::vector<LoaderEntry> l;
    return l;
}

// Guards against a resource that (through references) asks for itself while loading.
struct LoadingGuard {
    // This refers to the cache's own loading_ list, so nested loads see each other's names. Guards
    // must be stack objects: pop_back removes the right name because they end in reverse order.
    std::vector<std::string>& list;
    // Each nested load is a few frames deeper on the stack: a chain of resources, each referring
    // to the next, ends here rather than at the stack's end.
    static constexpr size_t kMaxNesting = 32;
    LoadingGuard(std::vector<std::string>& l, std::string_view name) : list(l) {
        // Both checks run before the name is added, because a throwing constructor gets no
        // destructor call to remove it. If a loads b and b asks for a, the list is {a, b}: the
        // third guard throws, then unwinding pops b and a.
        if (std::find(list.begin(), list.end(), name) != list.end())
            throw LoadError("resource \"" + std::string(name) + "\" refers to itself while loading");
        if (list.size() >= kMaxNesting)
            throw LoadError("resource \"" + std::string(name) + "\": resources refer to each other more than " +
                            std::to_string(kMaxNesting) + " levels deep");
        list.emplace_back(name);
    }
    ~LoadingGuard() { list.pop_back(); }
};
}  // namespace

void Resources::SetAssetRoot(std::filesystem::path root) { Root() = std::move(root); }
const std::filesystem::path& Resources::AssetRoot() { return Root(); }

// Registering the same extension and type again swaps the loader in place, keeping its position.
// Position matters because AssetOrThrow tries entries in registration order.
void Resources::RegisterLoader(std::string extension, std::type_index produces, AssetLoader loader) {
    for (auto& e : Loaders())
        if (e.ext == extension && e.type == produces) {
            e.load = std::move(loader);
            return;
        }
    Loaders().push_back({std::move(extension), produces, std::move(loader)});
}

Resources& Resources::Of(World& world) {
    if (auto* r = world.GetSystem<Resources>()) return *r;
    return *world.AddSystem(std::make_unique<Resources>());
}

Resources& Resources::Get() { return Of(World::Current()); }

std::filesystem::path Resources::FileFor(std::string_view name, std::string_view ext, std::string& error) const {
    std::string withExt = std::string(name) + std::string(ext);
    auto p = ResolveResourcePath(Root() / "resources", withExt, error);
    if (!p) return {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*p, ec)) {
        error = "resource \"" + std::string(name) + "\" not found (" + p->string() + ")";
        return {};
    }
    return *p;
}

// This asks the disk, not the caches, and ignores which type a loader produces, so true does not
// promise that a load will succeed.
bool Resources::Exists(std::string_view name) const {
    std::string err;
    if (!FileFor(name, ".json", err).empty()) return true;
    for (auto& l : Loaders())
        if (!FileFor(name, l.ext, err).empty()) return true;
    return false;
}

// The map entry is written after LoadTemplateFile returns. A load that throws therefore leaves
// nothing cached, and the next request tries the file again.
GameObject* Resources::TemplateOrThrow(std::string_view name) {
    std::string key(name);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    std::string error;
    std::filesystem::path file = FileFor(name, ".json", error);
    if (file.empty()) throw LoadError(error);
    // Templates and assets share this list, so a cycle running through both kinds is caught too.
    LoadingGuard guard(loading_, name);
    GameObject* root = LoadTemplateFile(*world(), file, name);
    templates_[key] = root;
    return root;
}

Asset* Resources::AssetOrThrow(std::string_view name, std::type_index type) {
    std::string key(name);
    if (auto it = assets_.find(key); it != assets_.end()) {
        Asset* a = it->second.get();
        // A request for plain Asset, or for the exact dynamic type, skips the walk up the
        // registry's base chain.
        if (type != std::type_index(typeid(Asset)) && std::type_index(typeid(*a)) != type) {
            // Accept derived types: compare through dynamic type info of the registry.
            const TypeInfo* want = TypeRegistry::Get().Find(type);
            for (const TypeInfo* ti = TypeRegistry::Get().Of(*a); ti; ti = ti->base)
                if (ti == want) return a;
            throw LoadError("resource \"" + key + "\" is not of the expected type");
        }
        return a;
    }
    LoadingGuard guard(loading_, name);
    std::string error;
    std::unique_ptr<Asset> made;
    for (auto& l : Loaders()) {
        // The match is exact, so a request for plain Asset goes on to the ".json" lookup unless a
        // loader was registered for Asset itself.
        if (l.type != type) continue;
        std::string err;
        std::filesystem::path file = FileFor(name, l.ext, err);
        if (file.empty()) continue;
        made = l.load(*world(), file, error);
        // A missing file moves on to the next loader, but a file that is present and fails to load
        // ends the search without trying ".json".
        if (!made) throw LoadError(error.empty() ? file.string() + ": cannot be loaded" : error);
        break;
    }
    if (!made) {
        std::filesystem::path file = FileFor(name, ".json", error);
        if (file.empty()) throw LoadError(error);
        made = LoadAssetFile(*world(), file, name);
        const TypeInfo* want = TypeRegistry::Get().Find(type);
        bool ok = type == std::type_index(typeid(Asset));
        for (const TypeInfo* ti = TypeRegistry::Get().Of(*made); ti && !ok; ti = ti->base) ok = ti == want;
        if (!ok) throw LoadError(file.string() + ": resource \"" + key + "\" is not of the expected type");
    }
    made->name(key);
    made->resourceName(key);
    // The raw pointer is taken before ownership moves into the map. It stays valid when the map
    // grows, since the asset itself does not move.
    Asset* raw = made.get();
    assets_[key] = std::move(made);
    return raw;
}

GameObject* Resources::LoadTemplate(std::string_view name) {
    try {
        return Get().TemplateOrThrow(name);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

GameObject* Resources::RequireTemplate(std::string_view name) {
    // Fetched outside the try block so that the handler can still reach the world it has to fail.
    Resources& resources = Get();
    try {
        return resources.TemplateOrThrow(name);
    } catch (const LoadError& e) {
        resources.world()->FailLoad(e.what());
        return nullptr;
    }
}

Asset* Resources::LoadAsset(std::string_view name, std::type_index type) {
    try {
        return Get().AssetOrThrow(name, type);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

Asset* Resources::Adopt(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    adopted_.push_back(std::move(asset));
    return raw;
}

}  // namespace engine
