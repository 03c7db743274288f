// TextUtils: translation of terms and the game's number and time formats.
//
// "Current culture" is the C++ global locale (std::locale()). The overloads taking a locale use
// that one instead, so callers and tests can format for a culture without touching global state.
// A locale that defines no thousands grouping (the classic "C"/POSIX ones, which the game runs
// under unless something sets a locale) formats as the invariant culture: ',' every three digits.
#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace cuff::TextUtils {

// The term's text in the localisation service's current language; the service's miss value (an
// empty string) for a term it does not know.
std::string Loc(std::string_view term);
// Loc(term) in upper case by the culture's rules. Works on UTF-8 code points, so text outside
// ASCII is never cut into invalid bytes; what a code point maps to is the culture's choice.
std::string LocUpper(std::string_view term);
std::string LocUpper(std::string_view term, const std::locale& culture);
// The upper-casing LocUpper applies. Bytes that are not UTF-8 are kept as they are.
std::string ToUpper(std::string_view text, const std::locale& culture);

// Short form: up to 999 (and every negative number) plain digits, then one decimal and K, M, B
// or T, each tier taking its upper end (999 999 gives "1000.0K"). The largest 64-bit value is
// written out in full.
std::string Parse(int64_t num);
std::string Parse(int64_t num, const std::locale& culture);

// Whole number with the culture's thousands separators, no decimals ("1,234,567").
std::string Comma(int num);
std::string Comma(int num, const std::locale& culture);

// "M:SS": minutes with at least one digit (never wrapped into hours), seconds with two. A negative
// time is the same with a leading minus: -75 gives "-1:15".
std::string SecToTime(int sec);

}  // namespace cuff::TextUtils
