// Scene files, the build list and the JSON form of reflected fields.
//
// A scene file: {"settings": {"gravity": [x,y,z], "fixedStep": s, "layers": {"8": "Ground"}},
//                "objects": [object, ...]}
// An object:    {"name", "layer" (number or name), "active", "tag", "position", "rotation" (Euler
//                degrees), "scale", "components": [{"type": "T", <field>: <value>}],
//                "children": [object, ...]}
//            or {"template": "NAME", <the keys above as overrides>, "overrides": [{"path": "a/b",
//                <keys above>}]}: an instance of a template with its values changed.
// References: an object path "Root/Child" (first segment a root of the file, "." the object itself,
// "./a/b" below it), {"template": "NAME"} for a template, a resource name for an asset.
// Events: [{"target": path, "component": "T" (optional), "method": "M", "arg": value}].
// Unknown keys, unknown types or fields, wrong value types and dangling references are errors
// naming the file, the object path and the field. A scene's "layers" name layers of the world it
// loads into (World::layers()), where an object's layer given by name is looked up.
//
// Files: SceneLoader.cpp (scenes, templates, data assets), SceneFieldJson.cpp (field values and
// the parser), BuildList.cpp (the build list and the world's scene loader).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Reflection.h"

namespace engine {

// Bad data; the message is one line: "<file>: <object path>: <field>: <problem>". Control
// characters from names in the data are escaped, so it stays one line whatever the file holds.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message);
};

struct BuildList {
    std::vector<std::string> scenes;  // scene names; files are scenes/<name>.json
    // Reads assets/build.json; throws LoadError, also for a name that would lead out of scenes/.
    static BuildList Load(const std::filesystem::path& assetRoot);
    int IndexOf(std::string_view name) const;
};

// Installs the loader that builds build-list scenes into the world.
void InstallSceneLoader(World& world, BuildList list);
// Loads a scene file into the world (inside a batch); throws LoadError.
void LoadSceneFile(World& world, const std::filesystem::path& file);
// Builds one template resource's object tree as inert template objects; throws LoadError.
GameObject* LoadTemplateFile(World& world, const std::filesystem::path& file, std::string_view resourceName);
// Reads a data asset file ({"type": ...}); the asset references it holds come from the world's
// resources. Throws LoadError.
std::unique_ptr<Asset> LoadAssetFile(World& world, const std::filesystem::path& file,
                                     std::string_view resourceName);
// The same three from text in memory; `fileForMessages` names it in errors.
void LoadSceneText(World& world, std::string_view text, std::string_view fileForMessages);
GameObject* LoadTemplateText(World& world, std::string_view text, std::string_view fileForMessages);
std::unique_ptr<Asset> LoadAssetText(World& world, std::string_view text, std::string_view fileForMessages,
                                     std::string_view resourceName);
// Limits on what a file may hold, each a load error beyond it: nesting of JSON arrays and objects,
// and levels of objects (children, template instances included).
inline constexpr int kMaxJsonNesting = 512;
inline constexpr int kMaxObjectNesting = 100;

// Fields as JSON text, for the save store and tools: every registered field of a plain-data kind
// (references are left out, asset references are written as resource names and read back through
// the current world's resources). Reading ignores fields that are absent; an unknown key or a wrong
// value type is an error (false + message).
std::string WriteFieldsJson(const Object& obj, const TypeInfo& info);
bool ReadFieldsJson(Object& obj, const TypeInfo& info, std::string_view json, std::string& error,
                    std::string_view fileForMessages = "");
// For a record that must still load (a save): reads every field that reads back, leaves the others
// as they were, and clamps numbers beyond a field's range into it. `problems` gets one line per
// field left out or clamped. False when the text is not a JSON object at all (nothing was read).
bool ReadFieldsJsonLenient(Object& obj, const TypeInfo& info, std::string_view json,
                           std::vector<std::string>& problems, std::string_view fileForMessages = "");

}  // namespace engine
