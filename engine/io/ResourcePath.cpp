// ResourcePath: the one gate between a resource name and the file system.
#include "engine/io/ResourcePath.h"

#include <system_error>

#include "engine/io/TextSafety.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// True when `path` lies strictly below `base` (both absolute and normalised), by whole components.
bool IsStrictlyUnder(const fs::path& path, const fs::path& base) {
    const fs::path rel = path.lexically_relative(base);
    if (rel.empty() || rel == ".") return false;
    return *rel.begin() != "..";
}

std::optional<fs::path> Reject(std::string_view name, std::string_view why, std::string& error) {
    error = "resource name \"" + PrintableText(name) + "\" rejected: " + std::string(why);
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> ResolveResourcePath(const fs::path& root, std::string_view name, std::string& error) {
    error.clear();
    if (name.empty()) return Reject(name, "it is empty", error);
    if (name.find('\0') != std::string_view::npos) return Reject(name, "it contains a NUL byte", error);
    if (name.find('\\') != std::string_view::npos)
        return Reject(name, "it contains a backslash (use '/')", error);
    if (name.front() == '/') return Reject(name, "it is an absolute path", error);

    // ".." only as a whole component: "a..b.png" is an ordinary file name.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..")
            return Reject(name, "it contains a \"..\" component", error);
        start = end + 1;
    }

    std::error_code ec;
    const fs::path base = fs::absolute(root, ec).lexically_normal();
    if (ec)
        return Reject(name, "the resource root " + root.string() + " cannot be resolved: " + ec.message(),
                      error);
    if (!IsStrictlyUnder((base / fs::path(name)).lexically_normal(), base))
        return Reject(name, "it does not name a file under the resource root", error);

    // Lexically fine; now make sure no symlink on the way leads out. weakly_canonical resolves the
    // part that exists, which also covers a symlinked folder holding a file not yet written.
    const fs::path realRoot = fs::weakly_canonical(base, ec);
    if (ec)
        return Reject(name, "the resource root " + root.string() + " cannot be resolved: " + ec.message(),
                      error);
    const fs::path realFull = fs::weakly_canonical(base / fs::path(name), ec);
    if (ec) return Reject(name, "it cannot be resolved: " + ec.message(), error);
    if (!IsStrictlyUnder(realFull, realRoot))
        return Reject(name, "it leads outside the resource root through a symlink", error);
    return (root / fs::path(name)).lexically_normal();
}

}  // namespace engine
