// Analytics: the stand-in for the outside analytics package. Events are appended, one JSON object
// per line, to <dataDir>/analytics.jsonl and kept in memory for tests and the run report:
//   {"event":"progression_start","name":"Level 3","time":1766457370}
//   {"event":"progression_complete","name":"Level 3","score":7,"time":1766457412}
// Events sent before Initialize are queued and written when it runs, as the real service would.
// A file that cannot be written costs one log line; the game carries on.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsEvent.h"

namespace engine {

class Analytics {
public:
    ~Analytics();

    // Opens <dataDir>/analytics.jsonl for appending (creating the directory). False, with one log
    // line, when it cannot; the service still counts as initialised and records in memory.
    bool Initialize(const std::filesystem::path& dataDir);
    bool IsInitialized() const { return initialized_; }

    void ProgressionStart(std::string_view name) { Event("progression_start", name); }
    void ProgressionComplete(std::string_view name, int64_t score) { Event("progression_complete", name, score); }
    void Event(std::string_view type, std::string_view name, std::optional<int64_t> score = std::nullopt);

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    const std::filesystem::path& FilePath() const { return file_; }

    static Analytics& Instance();
    // Closes the file and forgets every event; back to not initialised.
    void Reset();

private:
    void Drain();
    void Close();

    std::vector<AnalyticsEvent> events_;
    size_t written_ = 0;  // events_[0, written_) are in the file
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool initialized_ = false;
    bool failed_ = false;  // the one log line about a failing file has been written
};

}  // namespace engine
