// Analytics: JSON-lines event log.
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

Analytics::~Analytics() { Close(); }

bool Analytics::Initialize(const std::filesystem::path& dataDir) {
    Close();
    initialized_ = true;
    failed_ = false;
    file_ = dataDir / "analytics.jsonl";
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string why = ec ? ec.message() : std::string();
    if (!ec) {
        // Opening a FIFO to append would block the start, and a disk device would be written into;
        // a character device (a full disk's stand-in, /dev/full, in tests) is harmless.
        auto refused = [](const struct stat& st) {
            return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISBLK(st.st_mode) || S_ISDIR(st.st_mode);
        };
        struct stat st {};
        int fd = -1;
        if (::stat(file_.c_str(), &st) == 0 && refused(st))
            why = "not a regular file";
        else
            fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0 && (::fstat(fd, &st) != 0 || refused(st))) {
            ::close(fd);
            fd = -1;
            why = "not a regular file";
        }
        // A line cut off by a crash would swallow the next event: start on a line of its own.
        if (fd >= 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            char last = '\n';
            int in = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (in >= 0 && ::pread(in, &last, 1, st.st_size - 1) == 1 && last != '\n')
                (void)!::write(fd, "\n", 1);
            if (in >= 0) ::close(in);
        }
        if (fd >= 0 && !(out_ = ::fdopen(fd, "a"))) ::close(fd);
        if (!out_ && why.empty()) why = std::strerror(errno);
    }
    if (!out_) {
        failed_ = true;
        Log::Error("analytics log " + file_.string() + " cannot be opened (" + why + "); events are kept in memory only");
        return false;
    }
    Drain();
    return out_ != nullptr;
}

void Analytics::Event(std::string_view type, std::string_view name, std::optional<int64_t> score) {
    AnalyticsEvent e{std::string(type), std::string(name), score, static_cast<int64_t>(std::time(nullptr))};
    events_.push_back(std::move(e));
    Drain();
}

// Writes every event no earlier call has written: the queue from before Initialize, then each new one.
void Analytics::Drain() {
    while (out_ && written_ < events_.size()) {
        const AnalyticsEvent& e = events_[written_];
        nlohmann::ordered_json line = {{"event", e.type}, {"name", e.name}};
        if (e.score) line["score"] = *e.score;
        line["time"] = e.time;
        // Names come from game data; a stray byte must not cost the whole line.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // Flushed per line so a crash keeps everything sent before it.
        if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
            if (!failed_) {
                failed_ = true;
                Log::Error("analytics log " + file_.string() + " cannot be written (" + std::strerror(errno) +
                           "); further events are kept in memory only");
            }
            Close();
            return;
        }
        ++written_;
    }
}

void Analytics::Close() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
}

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

void Analytics::Reset() {
    Close();
    events_.clear();
    written_ = 0;
    file_.clear();
    initialized_ = false;
    failed_ = false;
}

}  // namespace engine
