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

void AppendHex(std::string& out, unsigned char u) {
    static const char* hex = "0123456789abcdef";
    out += "\\x";
    out += hex[u >> 4];
    out += hex[u & 15];
}

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    auto u = static_cast<unsigned char>(s[i]);
    size_t n = u >= 0xf0 && u <= 0xf4 ? 4 : u >= 0xe0 ? 3 : u >= 0xc2 && u < 0xe0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    auto u1 = static_cast<unsigned char>(s[i + 1]);
    if (u == 0xe0 && u1 < 0xa0) return 0;  // overlong
    if (u == 0xed && u1 >= 0xa0) return 0;  // surrogate
    if (u == 0xf0 && u1 < 0x90) return 0;  // overlong
    if (u == 0xf4 && u1 >= 0x90) return 0;  // beyond U+10FFFF
    return n;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is not a regular file (a FIFO)";
    if (S_ISSOCK(mode)) return "is not a regular file (a socket)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file (a device)";
    return "is not a regular file";
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto u = static_cast<unsigned char>(text[i]);
        if (u == 0) {
            out += "\\0";
            ++i;
        } else if (u < 0x20 || u == 0x7f) {
            AppendHex(out, u);
            ++i;
        } else if (u < 0x80) {
            out += text[i++];
        } else if (size_t n = Utf8Length(text, i); n == 0) {
            AppendHex(out, u);
            ++i;
        } else if (n == 2 && u == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            // C1 controls (U+0080..U+009F): some terminals read U+009B as the start of a sequence.
            static const char* hex = "0123456789abcdef";
            auto c = static_cast<unsigned char>(text[i + 1]);
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool JsonNestingWithin(std::string_view text, int limit, size_t& offset) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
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
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem = "is too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file may have grown since fstat; read on, within the limit.
            if (out.size() >= maxBytes + 1) break;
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
    out.resize(done);
    if (done > maxBytes) {
        problem = "is too large (more than " + std::to_string(maxBytes) + " bytes)";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
