// Text from data files on its way into messages and file paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// `text` with every control character escaped (C0 and DEL as \xNN, NUL as \0, C1 as \u00NN) and
// bytes that are not UTF-8 as \xNN, so a name from a file can neither split a one-line message
// nor send escape codes to a terminal. Printable text, UTF-8 included, passes unchanged.
std::string PrintableText(std::string_view text);

// False when arrays and objects in the JSON `text` nest deeper than `limit` (outside strings);
// `offset` then points at the bracket that went too deep. The parser has no limit of its own, and
// copying, printing and walking a document all recurse.
bool JsonNestingWithin(std::string_view text, int limit, size_t& offset);

// Reads a whole file that must be a regular file (after following links) of at most `maxBytes`.
// FIFOs, devices, sockets and directories are refused without being opened, so reading never
// blocks. On failure returns false and sets `problem` to a phrase that completes "<file> ...":
// "cannot be read (no such file)", "is a directory, not a file", "cannot be read (Permission
// denied)", "is not a regular file (a FIFO)", ...
bool ReadRegularFile(const std::filesystem::path& file, std::string& out, std::string& problem,
                     size_t maxBytes = size_t(64) << 20);

}  // namespace engine
