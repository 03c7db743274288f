// TextUtils: number and time formats by hand rather than through streams, so that the culture
// decides exactly the separators and nothing else (no grouping creeping into "1:05" or "999").
#include "util/TextUtils.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/services/Localization.h"

namespace cuff::TextUtils {

namespace {

struct Separators {
    char decimal = '.';
    char thousands = ',';
    std::string grouping = "\3";
};

Separators SeparatorsOf(const std::locale& culture) {
    Separators s;
    const auto& punct = std::use_facet<std::numpunct<char>>(culture);
    s.decimal = punct.decimal_point();
    std::string grouping = punct.grouping();
    char sep = punct.thousands_sep();
    bool groups = !grouping.empty() && grouping[0] > 0 && grouping[0] != CHAR_MAX && sep != '\0';
    if (groups) {
        s.thousands = sep;
        s.grouping = std::move(grouping);
    }
    return s;
}

// Digits of |num| without a sign; works for the most negative value too.
std::string Digits(int64_t num) {
    uint64_t mag = num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    return std::to_string(mag);
}

std::string WithSign(bool negative, const std::string& body) {
    std::string out;
    out.reserve(body.size() + 1);
    if (negative) out.push_back('-');
    out += body;
    return out;
}

// Inserts separators from the right: each grouping entry is a group size, the last one repeats,
// and a size <= 0 or CHAR_MAX ends the grouping (the rest of the digits stay together).
std::string Group(const std::string& digits, const Separators& s) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 2);
    size_t index = 0;
    int group = s.grouping[0];
    int inGroup = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        if (group > 0 && group != CHAR_MAX && inGroup == group) {
            out.push_back(s.thousands);
            inGroup = 0;
            if (index + 1 < s.grouping.size()) group = s.grouping[++index];
        }
        out.push_back(digits[i]);
        ++inGroup;
    }
    return std::string(out.rbegin(), out.rend());
}

// q (>= 0) to one decimal, half away from zero, on its decimal value: a float holds about seven
// significant digits, so it is read back at seven first. 1050 / 1000 is 1.04999995f in binary;
// read at seven digits it is 1.050000 and becomes "1.1", as the player would round it.
std::string OneDecimal(float q, char decimal) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(q));
    // buf is "d.dddddde+XX": seven digits of mantissa m and exponent e, q = m * 10^(e - 6).
    int64_t m = buf[0] - '0';
    for (int i = 2; i < 8; ++i) m = m * 10 + (buf[i] - '0');
    int e = std::atoi(buf + 9);
    // Tenths of q: m * 10^(e - 5).
    int64_t tenths = 0;
    if (e >= 5) {
        tenths = m;
        for (int i = 0; i < e - 5; ++i) tenths *= 10;
    } else if (e >= -2) {
        int64_t div = 1;
        for (int i = 0; i < 5 - e; ++i) div *= 10;
        tenths = (m + div / 2) / div;
    }
    return std::to_string(tenths / 10) + decimal + std::to_string(tenths % 10);
}

}  // namespace

std::string Loc(std::string_view term) { return engine::Localization::Instance().Get(term); }

std::string LocUpper(std::string_view term) { return LocUpper(term, std::locale()); }

std::string LocUpper(std::string_view term, const std::locale& culture) {
    return ToUpper(Loc(term), culture);
}

std::string ToUpper(std::string_view text, const std::locale& culture) {
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(culture);
    std::string out;
    out.reserve(text.size());
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool valid = len > 0 && i + len <= text.size();
        for (int k = 1; valid && k < len; ++k) {
            auto cont = static_cast<unsigned char>(text[i + k]);
            valid = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and out-of-range values are not text: keep such bytes as
        // they are instead of guessing.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kMin[len] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        put(static_cast<char32_t>(ctype.toupper(static_cast<wchar_t>(c))));
        i += len;
    }
    return out;
}

std::string Parse(int64_t num) { return Parse(num, std::locale()); }

std::string Parse(int64_t num, const std::locale& culture) {
    if (num <= 999) return WithSign(num < 0, Digits(num));
    if (num == std::numeric_limits<int64_t>::max()) return Digits(num);
    char decimal = SeparatorsOf(culture).decimal;
    float x = static_cast<float>(num);
    if (num <= 999'999) return OneDecimal(x / 1000.0f, decimal) + "K";
    if (num <= 999'999'999) return OneDecimal(x / 1000000.0f, decimal) + "M";
    if (num <= 999'999'999'999) return OneDecimal(x / 1000000000.0f, decimal) + "B";
    return OneDecimal(x / 1e12f, decimal) + "T";
}

std::string Comma(int num) { return Comma(num, std::locale()); }

std::string Comma(int num, const std::locale& culture) {
    return WithSign(num < 0, Group(Digits(num), SeparatorsOf(culture)));
}

std::string SecToTime(int sec) {
    // In 64 bits so the most negative int has a magnitude.
    int64_t total = sec;
    int64_t mag = total < 0 ? -total : total;
    int64_t minutes = mag / 60;
    int64_t seconds = mag - minutes * 60;
    std::string out = total < 0 ? "-" : "";
    out += std::to_string(minutes);
    out += ':';
    if (seconds < 10) out += '0';
    out += std::to_string(seconds);
    return out;
}

}  // namespace cuff::TextUtils
