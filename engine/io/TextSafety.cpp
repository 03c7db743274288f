// Escaping for messages and the one guarded way data files are read.
#include "engine/io/TextSafety.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Guards the reading of data files in two independent steps. The reader checks the file type by
// name and again on the open descriptor, then checks the size and loads the bytes, turning each
// refusal into a phrase that follows the file name in a message. The nesting scan works on text
// already in memory and builds no document, so its own stack use stays constant.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is not a regular file (a FIFO)";
    if (S_ISSOCK(mode)) return "is not a regular file (a socket)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file (a device)";
    return "is not a regular file";
}

}  // namespace

// One pass with a counter instead of recursion. With limit 2, "[[1]]" passes, while "[[[" fails
// with offset 2. `offset` is left untouched on success.
bool JsonNestingWithin(std::string_view text, int limit, size_t& offset) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it are
            // still ignored.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limit) {
                offset = i;
                return false;
            }
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return true;
}

bool ReadRegularFile(const std::filesystem::path& file, std::string& out, std::string& problem, size_t maxBytes) {
    out.clear();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        problem = errno == ENOENT ? "cannot be read (no such file)" : std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = KindOf(st.st_mode);
        return false;
    }
    // O_NONBLOCK: should the name be swapped for a FIFO after the check, open still returns.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = KindOf(st.st_mode);
        ::close(fd);
        return false;
    }
    // Refuses before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem = "is too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of 0 bytes does.
        if (done == out.size()) {
            // The file may have grown since fstat; read on, within the limit.
            if (out.size() >= maxBytes + 1) break;
            // The one byte beyond the limit tells a file of exactly maxBytes, which is accepted,
            // from a longer one.
            out.resize(std::min(maxBytes + 1, out.size() + 4096));
        }
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Drops the unread tail, also when the file shrank after fstat.
    out.resize(done);
    if (done > maxBytes) {
        problem = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
