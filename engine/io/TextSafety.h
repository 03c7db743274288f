// Reading data files safely: regular files only, within a size, and JSON nesting within a limit.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/PrintableText.h"

namespace engine {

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
