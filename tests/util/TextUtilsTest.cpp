// TextUtils: short numbers, thousands separators and times under pinned cultures (the global
// locale set to "C" and to cultures built from numpunct facets, as this machine installs no
// others), and translation through the localisation service, upper-cased per culture.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <locale>
#include <string>

#include "engine/services/Localization.h"
#include "engine/services/TempDir.h"
#include "util/TextUtils.h"

namespace TU = cuff::TextUtils;

namespace {

// A culture with chosen separators, as a real one would bring them.
struct Punct : std::numpunct<char> {
    Punct(char decimal, char thousands, std::string grouping)
        : decimal_(decimal), thousands_(thousands), grouping_(std::move(grouping)) {}
    char do_decimal_point() const override { return decimal_; }
    char do_thousands_sep() const override { return thousands_; }
    std::string do_grouping() const override { return grouping_; }
    char decimal_, thousands_;
    std::string grouping_;
};

std::locale Culture(char decimal, char thousands, std::string grouping) {
    return std::locale(std::locale::classic(), new Punct(decimal, thousands, std::move(grouping)));
}

// Pins the process culture for one test and puts the previous one back.
struct GlobalCulture {
    explicit GlobalCulture(const std::locale& l) : previous(std::locale::global(l)) {}
    ~GlobalCulture() { std::locale::global(previous); }
    std::locale previous;
};

std::string Replace(std::string s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
    return s;
}

TEST(TextUtils, ParseShortensByTier) {
    struct Case {
        int64_t num;
        const char* text;  // with '.' as the decimal separator
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {-5000, "-5000"},  // no short form below zero
        {INT64_MIN, "-9223372036854775808"},
        {1000, "1.0K"},
        {1049, "1.0K"},
        {1050, "1.1K"},  // 1.05 rounds up although the float holds 1.04999995
        {1250, "1.3K"},  // a tie goes up, as a player would round
        {1500, "1.5K"},
        {999'949, "999.9K"},
        {999'950, "1000.0K"},  // the K tier runs to 999 999
        {999'999, "1000.0K"},
        {1'000'000, "1.0M"},
        {2'500'000, "2.5M"},
        {999'999'999, "1000.0M"},
        {1'000'000'000, "1.0B"},
        {123'456'789'012, "123.5B"},
        {1'000'000'000'000, "1.0T"},
        {INT64_MAX - 1, "9223372.0T"},
        {INT64_MAX, "9223372036854775807"},  // written out in full
    };
    {
        GlobalCulture pin(std::locale::classic());
        for (const auto& c : cases) EXPECT_EQ(TU::Parse(c.num), c.text) << c.num;
    }
    {
        // A culture with a decimal comma and grouping: only the decimal separator changes.
        GlobalCulture pin(Culture(',', '.', "\3"));
        for (const auto& c : cases) EXPECT_EQ(TU::Parse(c.num), Replace(c.text, '.', ',')) << c.num;
    }
    for (const auto& c : cases)
        EXPECT_EQ(TU::Parse(c.num, Culture(',', ' ', "\3")), Replace(c.text, '.', ','));
}

TEST(TextUtils, CommaGroupsByCulture) {
    struct Case {
        const char* culture;
        std::locale locale;
        int num;
        const char* text;
    } cases[] = {
        {"C", std::locale::classic(), 0, "0"},
        {"C", std::locale::classic(), 999, "999"},
        {"C", std::locale::classic(), 1000, "1,000"},
        {"C", std::locale::classic(), 1234567, "1,234,567"},
        {"C", std::locale::classic(), -1234, "-1,234"},
        {"C", std::locale::classic(), -999, "-999"},
        {"C", std::locale::classic(), INT_MIN, "-2,147,483,648"},
        {"C", std::locale::classic(), INT_MAX, "2,147,483,647"},
        {"C.utf8", std::locale("C.utf8"), 1234567, "1,234,567"},
        {"dot groups", Culture(',', '.', "\3"), 1234567, "1.234.567"},
        {"dot groups", Culture(',', '.', "\3"), -100000, "-100.000"},
        {"3 then 2", Culture('.', ',', "\3\2"), 1234567, "12,34,567"},
        {"3 then 2", Culture('.', ',', "\3\2"), 123, "123"},
        {"one group of 3", Culture('.', ',', std::string("\3\x7f", 2)), 1234567, "1234,567"},
        {"no grouping", Culture('.', ',', ""), 1234567, "1,234,567"},  // counts as invariant
        {"apostrophe", Culture('.', '\'', "\3"), 9876543, "9'876'543"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TU::Comma(c.num, c.locale), c.text) << c.culture << " " << c.num;
        GlobalCulture pin(c.locale);
        EXPECT_EQ(TU::Comma(c.num), c.text) << c.culture << " " << c.num << " (global)";
    }
}

TEST(TextUtils, SecToTimeIgnoresCultureSeparators) {
    struct Case {
        int sec;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {5, "0:05"},
        {59, "0:59"},
        {60, "1:00"},
        {65, "1:05"},
        {600, "10:00"},
        {3725, "62:05"},       // no hours
        {600000, "10000:00"},  // no thousands separator
        {-75, "-1:15"},
        {-5, "-0:05"},
        {INT_MAX, "35791394:07"},
        {INT_MIN, "-35791394:08"},
    };
    GlobalCulture pin(Culture(',', '.', "\3"));
    for (const auto& c : cases) EXPECT_EQ(TU::SecToTime(c.sec), c.text) << c.sec;
}

class TextUtilsLoc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loc.LoadFile(tmp.Write("terms.json", R"({"languages": {
            "English": {"RETRY": "Retry", "CAFE": "café au lait", "MIXED": "Lvl 3 – ok"},
            "Chinese": {"RETRY": "重试"}
        }})")));
    }
    engine::Localization& loc = engine::Localization::Instance();
    TempDir tmp;
};

TEST_F(TextUtilsLoc, TranslatesAndUpperCasesInTheCurrentLanguage) {
    GlobalCulture pin(std::locale("C.utf8"));
    struct Case {
        const char* language;
        const char* term;
        const char* text;
        const char* upper;
    } cases[] = {
        {"English", "RETRY", "Retry", "RETRY"},
        {"English", "CAFE", "café au lait", "CAFÉ AU LAIT"},
        {"English", "MIXED", "Lvl 3 – ok", "LVL 3 – OK"},
        {"English", "NOPE", "", ""},  // the service's miss value, not the term
        {"Chinese", "RETRY", "重试", "重试"},
        {"Chinese", "CAFE", "", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(loc.SetCurrentLanguage(c.language));
        EXPECT_EQ(TU::Loc(c.term), c.text) << c.language << " " << c.term;
        EXPECT_EQ(TU::LocUpper(c.term), c.upper) << c.language << " " << c.term;
    }
}

TEST(TextUtils, UpperCaseKeepsTextValid) {
    std::locale utf8("C.utf8");
    struct Case {
        const char* name;
        std::string text, upper;
    } cases[] = {
        {"two-byte letter", "\xc3\xbf", "\xc5\xb8"},            // ÿ -> Ÿ: the encoding grows a lead byte
        {"three-byte letter", "\xe1\xba\xa1", "\xe1\xba\xa0"},  // ạ -> Ạ
        {"four-byte symbol", "x\xf0\x9f\x98\x80", "X\xf0\x9f\x98\x80"},
        {"stray byte", "a\xff b", "A\xff B"},
        {"cut sequence at the end", "a\xc3", "A\xc3"},
        {"overlong form",
         "\xc0\xaf"
         "a",
         "\xc0\xaf"
         "A"},
        {"surrogate",
         "\xed\xa0\x80"
         "b",
         "\xed\xa0\x80"
         "B"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TU::ToUpper(c.text, utf8), c.upper) << c.name;
    // A culture whose rules stop at ASCII may leave other letters alone, but never cuts them.
    std::string upper = TU::ToUpper("café", std::locale::classic());
    EXPECT_TRUE(upper == "CAFÉ" || upper == "CAFé") << upper;
}

}  // namespace
