// Checked writes of output files.
#include "engine/io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// Output goes through plain POSIX descriptors, and a failing call comes back to the caller as the
// text of errno. CanWriteFile probes a path and leaves any existing contents alone, while
// WriteWholeFile truncates first and then writes. The two share no state, so a probe's yes holds
// only for that moment and the write still checks every step itself.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view data, std::string& problem) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write may take less than it is offered: if 6 of 10 bytes go out, the next call offers the
    // last 4. Empty data skips the loop and leaves an empty file.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Read errno before close can change it; a return of 0 sets no errno, so it gets its
            // own text.
            problem = n < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only here.
    if (::close(fd) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

bool CanWriteFile(const std::filesystem::path& file, std::string& problem) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            problem = "is a folder";
            return false;
        }
        // O_NONBLOCK: a FIFO must not hold the start up until someone reads it.
        int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // ENXIO can also come from a device or socket, hence the FIFO test.
        if (fd < 0 && errno == ENXIO && S_ISFIFO(st.st_mode)) return true;
        if (fd < 0) {
            problem = std::strerror(errno);
            return false;
        }
        ::close(fd);
        return true;
    }
    // O_EXCL fails if the name has appeared since stat, so the unlink below is reached only when
    // this call created the file.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(file.c_str());
    return true;
}

}  // namespace engine
