// ResourcePath: turns a resource name from data or code into a file path that is guaranteed to lie
// under the resource root, so a data file can never make the game read outside its assets.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Resolves `name` (a relative, '/'-separated path such as "templates/fx_player.json") under `root`.
// Rejected: empty names, NUL bytes, backslashes, absolute paths, any ".." component, names that
// resolve to the root itself, and names whose existing part leads outside the root through a
// symlink. On rejection returns nullopt and sets `error` to one line naming the name and the
// reason. The file need not exist; the returned path is root/name, lexically normalised.
std::optional<std::filesystem::path> ResolveResourcePath(const std::filesystem::path& root,
                                                         std::string_view name, std::string& error);

}  // namespace engine
