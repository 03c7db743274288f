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
// naming the file, the object path and the field.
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

// Bad data; the message is one line: "<file>: <object path>: <field>: <problem>".
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuildList {
    std::vector<std::string> scenes;  // scene names; files are scenes/<name>.json
    // Reads assets/build.json; throws LoadError.
    static BuildList Load(const std::filesystem::path& assetRoot);
    int IndexOf(std::string_view name) const;
};

// Installs the loader that builds build-list scenes into the world.
void InstallSceneLoader(World& world, BuildList list);
// Loads a scene file into the world (inside a batch); throws LoadError.
void LoadSceneFile(World& world, const std::filesystem::path& file);
// Builds one template resource's object tree as inert template objects; throws LoadError.
GameObject* LoadTemplateFile(World& world, const std::filesystem::path& file, std::string_view resourceName);
// Reads a data asset file ({"type": ...}); throws LoadError.
std::unique_ptr<Asset> LoadAssetFile(const std::filesystem::path& file, std::string_view resourceName);

// Fields as JSON text, for the save store and tools: every registered field of a plain-data kind
// (references are left out). Reading ignores fields that are absent; an unknown key or a wrong
// value type is an error (false + message).
std::string WriteFieldsJson(const Object& obj, const TypeInfo& info);
bool ReadFieldsJson(Object& obj, const TypeInfo& info, std::string_view json, std::string& error,
                    std::string_view fileForMessages = "");

}  // namespace engine
