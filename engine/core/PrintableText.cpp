// Escaping of control characters and stray bytes for messages.
#include "engine/core/PrintableText.h"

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

}  // namespace engine
