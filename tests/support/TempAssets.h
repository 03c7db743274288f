// TempAssets: a throw-away assets folder (build.json, scenes/, resources/) for loader tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

// Creates a uniquely named folder under the system's temporary directory, lets a test fill it
// through Write, and deletes the whole tree when the object goes out of scope.
class TempAssets {
public:
    TempAssets() {
        // mkdtemp replaces the six X's in place, so it needs a writable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "cuff-assets-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is flushed before
        // the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path root_;
};

// A file's bytes, or "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace test
