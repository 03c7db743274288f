// Private to the loaders' files: SceneFieldJson.cpp (field values to and from JSON, the parser and
// its limits), SceneLoader.cpp (scene, template and data-asset files) and BuildList.cpp (the build
// list and the scene loader installed on a world). The only header that sees nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/io/SceneLoader.h"

namespace engine::io_internal {

using json = nlohmann::json;

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "parse error at ..."
std::string ShortReason(const std::string& what);
// A document within kMaxJsonNesting; LoadError naming `file` otherwise.
json ParseText(std::string_view text, const std::string& file);
json ParseFile(const std::filesystem::path& file);
// Helper threads a load may start at once: up to three, leaving a processor each to the loader,
// the window's start and the graphics driver's load; none on the web.
unsigned LoadHelperThreads();
// A large object whose bulk is one array (a scene's "objects") parsed as a few pieces at once, on
// up to `helpers` threads besides the caller's. False when the text is not of that shape or a piece
// does not parse: the caller then parses it whole, so results and messages never differ.
bool ParseInPieces(std::string_view text, json& out, unsigned helpers);

// Anything the JSON library throws past the readers' checks (a value of an unexpected kind deep in
// a document) is still bad data in that file, never a crash.
template <class F>
auto Guarded(const std::string& file, F&& fn) {
    try {
        return fn();
    } catch (const json::exception& e) {
        throw LoadError(file + ": " + ShortReason(e.what()));
    }
}

// "null", "a bool", "an integer", ... for messages.
std::string Describe(const json& v);
// "a//b/" -> {"a", "b"}.
std::vector<std::string> SplitPath(std::string_view p);
// Follows child names parts[first..] down from `from`; none when one is missing.
GameObject* WalkChildren(GameObject* from, const std::vector<std::string>& parts, size_t first);

// Where a value is being read, for resolving references and for messages.
struct Ctx {
    const std::string* file;
    std::string objectPath;
    std::string field;
    GameObject* owner = nullptr;
    const std::vector<GameObject*>* roots = nullptr;
    // Roots by name with their file order, so that big scenes resolve paths without a scan.
    const std::unordered_multimap<std::string, std::pair<size_t, GameObject*>>* rootIndex = nullptr;
    // Set when reading a record that must still load (a save): numbers beyond a field's range are
    // clamped into it and described here instead of failing.
    std::vector<std::string>* clampNotes = nullptr;
    // The world whose resources references name; none outside a scene (saves, tools), where they
    // resolve through the current world's.
    World* world = nullptr;
};

// Throws LoadError "<file>: <object path>: <field>: <problem>".
[[noreturn]] void Fail(const Ctx& c, const std::string& problem);
// True for an integer (of any width) within lo..hi.
bool IntegerIn(const json& v, long long lo, long long hi);
// n floats from [a, b, ...] or {"x": a, ...} (`keys` names the components in order).
void ReadFloats(const Ctx& c, const json& v, float* out, size_t n, const char* what, const char* keys);
// One value of the given type into dst; `field` bounds an int by the field's range.
void ReadValue(void* dst, const TypeDesc* t, const json& v, const Ctx& c, const FieldInfo* field = nullptr);
// Reads {<field>: value} (skipping the keys in `skip`) into a reflected object.
void ReadFields(Object& obj, const TypeInfo& info, const json& j, const Ctx& base,
                const std::unordered_set<std::string>& skip);

}  // namespace engine::io_internal
