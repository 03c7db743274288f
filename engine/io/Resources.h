// Resources: everything under assets/resources, loadable by name (the path below that folder
// without its extension, e.g. "SYS Data Manager" or "audio/ui_click"). Loaded once, then cached
// for the life of the World, across scene loads.
//
// A ".json" resource is either a template ({"template": {object}}) or a data asset
// ({"type": "GlobalData", <field>: <value>, ...}); other extensions go to loaders that modules
// register (".wav" -> audio clips, for instance).
//
// Each world has its own cache (Of); the static forms (Get, Load, LoadTemplate, LoadAsset) are the
// game's, on the current world. Engine code loads through the cache of the world it works in.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// `world` is the one whose cache asked: references inside the file resolve there.
using AssetLoader = std::function<std::unique_ptr<Asset>(World& world, const std::filesystem::path& file,
                                                         std::string& error)>;

class Resources final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    // The assets folder (holding build.json, scenes/, resources/). Process-wide.
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetRoot();
    static void RegisterLoader(std::string extension, std::type_index produces, AssetLoader loader);

    // The world's cache (made on first use; add it up front when systems are being walked).
    static Resources& Of(World& world);
    // The current world's cache.
    static Resources& Get();

    // None (and one error line) when the name is bad, missing, or of another type.
    static GameObject* LoadTemplate(std::string_view name);
    // As LoadTemplate, for a template the game cannot run without: a failure is not logged but
    // kept as the world's load error (World::FailLoad), which ends the run with that one line.
    static GameObject* RequireTemplate(std::string_view name);
    static Asset* LoadAsset(std::string_view name, std::type_index type);
    template <class T>
    static T* Load(std::string_view name) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(name);
        } else {
            return dynamic_cast<T*>(LoadAsset(name, std::type_index(typeid(T))));
        }
    }
    // Strict forms for loaders: throw LoadError naming the resource.
    GameObject* TemplateOrThrow(std::string_view name);
    Asset* AssetOrThrow(std::string_view name, std::type_index type);

    // Keeps an asset made at run time alive as long as the cache.
    Asset* Adopt(std::unique_ptr<Asset> asset);
    bool Exists(std::string_view name) const;
    // True the first time only: a world's first scene load reads the resource files ahead, on
    // helper threads; later loads find what they need in the cache.
    bool ClaimReadAhead() { return !readAheadClaimed_ && (readAheadClaimed_ = true); }

private:
    std::filesystem::path FileFor(std::string_view name, std::string_view wantedExt, std::string& error) const;

    std::unordered_map<std::string, GameObject*> templates_;
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;
    std::vector<std::unique_ptr<Asset>> adopted_;
    std::vector<std::string> loading_;  // cycle guard
    bool readAheadClaimed_ = false;
};

}  // namespace engine
