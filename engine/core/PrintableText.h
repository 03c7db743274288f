// PrintableText: text from data files and other outside sources, made safe for one-line messages.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` with every control character escaped (C0 and DEL as \xNN, NUL as \0, C1 as \u00NN) and
// bytes that are not UTF-8 as \xNN, so a name from a file can neither split a one-line message
// nor send escape codes to a terminal. Printable text, UTF-8 included, passes unchanged.
std::string PrintableText(std::string_view text);

}  // namespace engine
