// FifoTrap: a FIFO put where a file is expected, watched so that code which wrongly opens it to
// read is let go (it reads an empty file) and the test fails instead of hanging for good.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace test {

class FifoTrap {
public:
    explicit FifoTrap(std::filesystem::path path) : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0644) == 0;
        watch_ = std::thread([this] {
            while (!stop_) {
                // A non-blocking open for writing succeeds only while a reader holds the FIFO open.
                int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    struct stat st {};
                    // The name may have been replaced by a file since (renamed over): not a reader.
                    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) sprung_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoTrap() {
        stop_ = true;
        watch_.join();
    }
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    bool Made() const { return made_; }
    // Someone opened the FIFO to read it.
    bool Sprung() const { return sprung_; }

private:
    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<bool> stop_{false}, sprung_{false};
    std::thread watch_;
};

}  // namespace test
