// Log: one service with levels and sinks. Messages reach the sinks byte for byte (UTF-8 kept); the
// stderr and file sinks escape control characters (PrintableText), so every message is one line
// and names from data files cannot send escape codes to a terminal.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Info lines alone; warnings and errors prefixed "warning: " / "error: ".
class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

// Appends to a file, flushing each line (same prefixes as stderr). A file that cannot be opened
// is reported once through the log and then ignored.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    bool ok() const { return out_.good(); }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::ofstream out_;
};

// Keeps every line in memory, for tests.
class CaptureSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        lines.emplace_back(level, std::string(message));
    }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines.clear(); }
    std::vector<std::pair<LogLevel, std::string>> lines;
};

namespace Log {
void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
inline void Info(std::string_view m) { Write(LogLevel::Info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::Error, m); }
void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
// Removes every sink, the default stderr one included.
void ClearSinks();
void SetMinLevel(LogLevel level);
LogLevel MinLevel();
}  // namespace Log

// Adds a capture sink for its lifetime (and silences stderr meanwhile when asked).
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool silenceOthers = true);
    ~ScopedLogCapture();
    CaptureSink& sink() { return *sink_; }

private:
    std::shared_ptr<CaptureSink> sink_;
    std::vector<std::shared_ptr<LogSink>> saved_;
};

}  // namespace engine
