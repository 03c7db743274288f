// Writing the files a caller asked for (a report, a picture, a recording): all of it or an error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `data` to `file` (created or truncated; a link is followed, so /dev/stdout works) and
// checks every step through the close, so a full disk is an error rather than a short file. On
// failure returns false and sets `problem` to the reason ("No space left on device").
bool WriteWholeFile(const std::filesystem::path& file, std::string_view data, std::string& problem);

// Whether `file` can be written later without changing anything now: an existing file is opened
// for writing but not truncated; a missing one is created and removed again. False, with the reason
// in `problem`, for a folder, a missing parent folder or no permission. A FIFO with no reader yet
// counts as writable.
bool CanWriteFile(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
