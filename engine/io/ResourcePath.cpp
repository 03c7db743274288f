// ResourcePath: the one gate between a resource name and the file system.
#include "engine/io/ResourcePath.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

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

// The resolved resource root, worked out once per root: resolving it is most of a lookup's cost,
// and the root is the game's own folder, chosen at start. One not there yet is not remembered.
std::optional<fs::path> RealRoot(const fs::path& base, std::error_code& ec) {
    static std::mutex mutex;
    static std::unordered_map<std::string, fs::path> known;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = known.find(base.string()); it != known.end()) return it->second;
    }
    fs::path real = fs::weakly_canonical(base, ec);
    if (ec) return std::nullopt;
    std::error_code notThere;
    if (!fs::is_directory(real, notThere)) return real;  // may yet be made, or made a link
    std::lock_guard<std::mutex> lock(mutex);
    known.emplace(base.string(), real);
    return real;
}

// realRoot/rel when no component of rel below base is a symlink, looked at one component at a
// time (what is not there yet resolves as written); none when one is a link or cannot be looked
// at, for the full resolution to decide.
std::optional<fs::path> RealPathWithoutLinks(const fs::path& base, const fs::path& realRoot, const fs::path& rel) {
    fs::path at = base;
    for (const fs::path& part : rel) {
        at /= part;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) break;
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode)) return std::nullopt;
    }
    return realRoot / rel;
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
    const std::optional<fs::path> realRoot = RealRoot(base, ec);
    if (!realRoot)
        return Reject(name, "the resource root " + root.string() + " cannot be resolved: " + ec.message(),
                      error);
    const fs::path rel = fs::path(name).lexically_normal();
    std::optional<fs::path> realFull = RealPathWithoutLinks(base, *realRoot, rel);
    if (!realFull) {
        realFull = fs::weakly_canonical(base / fs::path(name), ec);
        if (ec) return Reject(name, "it cannot be resolved: " + ec.message(), error);
    }
    const fs::path& realRootPath = *realRoot;
    if (!IsStrictlyUnder(*realFull, realRootPath))
        return Reject(name, "it leads outside the resource root through a symlink", error);
    return (root / fs::path(name)).lexically_normal();
}

}  // namespace engine
