// JsonPrefetch: the JSON files of a folder read and parsed on helper threads while a scene load
// works through its own file, so that each template or data asset it comes to is ready. The load
// takes a document when it reaches that file; one not parsed yet (or that failed) it reads itself,
// so what it gets and every message about a bad file stay the same as without the helpers.
// Private to the loaders' files.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/io/internal/SceneJson.h"

namespace engine::io_internal {

class JsonPrefetch {
public:
    // Every ".json" file below `folder`, on up to `helpers` threads (none: nothing is prefetched).
    JsonPrefetch(const std::filesystem::path& folder, unsigned helpers);
    ~JsonPrefetch();  // stops and joins the helpers; documents not taken go with it
    JsonPrefetch(const JsonPrefetch&) = delete;
    JsonPrefetch& operator=(const JsonPrefetch&) = delete;

    // Moves the document of `file` into `out`; false when the file is not one of the folder's, was
    // taken before, failed, or is not parsed yet (then no helper starts on it any more).
    bool Take(const std::filesystem::path& file, json& out);

    // The prefetch that ParseFile consults on this thread, for the life of a Scope.
    static JsonPrefetch* Active();
    class Scope {
    public:
        explicit Scope(JsonPrefetch& p);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonPrefetch* previous_;
    };

private:
    enum State : int { kWaiting, kParsing, kReady, kGone };
    struct Entry {
        std::filesystem::path file;
        std::atomic<int> state{kWaiting};
        json doc;
    };
    void Work();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::string, Entry*> byFile_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> helpers_;
};

}  // namespace engine::io_internal
