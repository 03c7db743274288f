// Log service storage and the stock sinks.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/PrintableText.h"

namespace engine {

namespace {
// Holds the process-wide sink list and minimum level behind the Log functions. A message passes
// the level test in Log::Write and then goes to each sink in the order they were added; the stock
// sinks turn it into printable text themselves. ScopedLogCapture works by swapping entries in this
// same list, so it affects every caller while it lives.
struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
    LogLevel minLevel = LogLevel::Info;
};
// Never destroyed: objects with static lifetime (the default save store, for one) may still log
// while the process exits, whichever of them was made first.
LogState& State() {
    static LogState* s = new LogState;
    return *s;
}
}  // namespace

void StderrSink::Write(LogLevel level, std::string_view message) {
    const char* prefix =
        level == LogLevel::Warning ? "warning: " : (level == LogLevel::Error ? "error: " : "");
    const std::string line = PrintableText(message);
    // The message is an argument and never the format, so a percent sign in it prints as itself.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

FileSink::FileSink(const std::string& path) : out_(path, std::ios::app | std::ios::binary) {
    // This sink is still being built and not yet listed, so the report goes to the sinks already
    // there.
    if (!out_) Log::Error(path + ": cannot open the log file for appending");
}

void FileSink::Write(LogLevel level, std::string_view message) {
    if (!out_) return;
    if (level == LogLevel::Warning) out_ << "warning: ";
    if (level == LogLevel::Error) out_ << "error: ";
    const std::string line = PrintableText(message);
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.put('\n');
    out_.flush();
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

size_t CaptureSink::Count(std::string_view text) const {
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const auto& l) { return l.second.find(text) != std::string::npos; }));
}

namespace Log {
void Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Relies on LogLevel being declared from least to most severe.
    if (level < s.minLevel) return;
    // The copy also keeps each sink alive through the loop; a sink added meanwhile gets its first
    // message next time.
    auto sinks = s.sinks;  // a sink may remove itself
    for (auto& sink : sinks) sink->Write(level, message);
}
void AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }
void RemoveSink(const std::shared_ptr<LogSink>& sink) { std::erase(State().sinks, sink); }
void ClearSinks() { State().sinks.clear(); }
void SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel MinLevel() { return State().minLevel; }
}  // namespace Log

ScopedLogCapture::ScopedLogCapture(bool silenceOthers) : sink_(std::make_shared<CaptureSink>()) {
    if (silenceOthers) {
        // The minimum level still applies, so by default Debug messages are not captured.
        saved_ = State().sinks;
        State().sinks.clear();
    }
    Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
    // Appending, not assigning, keeps sinks that were added during the capture; they now come
    // before the restored ones.
    for (auto& s : saved_) State().sinks.push_back(s);
}

}  // namespace engine
