// TempDir: a fresh directory under the system temp folder, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// Gives a test a directory of its own for the object's lifetime, with helpers to write and read
// whole files.
struct TempDir {
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cuff-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports failures without throwing, which would end the program
        // in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes when this statement ends, before the path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path path;
};
