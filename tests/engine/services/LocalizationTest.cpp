// Localization: hits and misses per language, language switching, merging a second file, and
// bad files that change nothing and log one line naming the file.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"

using engine::Localization;
using engine::ScopedLogCapture;

namespace {

// Loads small JSON term tables into the shared localization object and checks what each language
// then returns. Because that object outlives a single test, the fixture resets it before loading
// kTerms and again afterwards. English has one term that Chinese lacks, which lets a lookup tell a
// true miss from a fallback. Further files are written to the fixture's temporary directory and
// loaded on top of the first.
const char* kTerms = R"({"languages": {
    "Chinese": {"SPEED_DOWN": "减速", "RETRY": "重试"},
    "English": {"SPEED_DOWN": "Slow down", "RETRY": "Retry", "ONLY_EN": "Only here"}
}})";

class LocalizationTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a table
    // that did not load.
    void SetUp() override {
        loc.Reset();
        ASSERT_TRUE(loc.LoadFile(tmp.Write("terms.json", kTerms)));
    }
    void TearDown() override { loc.Reset(); }
    Localization& loc = Localization::Instance();
    TempDir tmp;
};

TEST_F(LocalizationTest, HitsAndMissesPerLanguage) {
    EXPECT_EQ(loc.CurrentLanguage(), "English");  // preferred even though not first by name
    struct Case {
        const char* language;
        const char* term;
        const char* text;  // nullptr: a miss
    } cases[] = {
        {"English", "SPEED_DOWN", "Slow down"}, {"English", "ONLY_EN", "Only here"},
        {"English", "NOPE", nullptr},           {"English", "speed_down", nullptr},  // terms are exact
        {"Chinese", "SPEED_DOWN", "减速"},      {"Chinese", "RETRY", "重试"},
        {"Chinese", "ONLY_EN", nullptr},  // no fallback to another language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.term);
        ASSERT_TRUE(loc.SetCurrentLanguage(c.language));
        // out starts non-empty so that a miss has to clear it; if Translate left it alone, the
        // comparison with "" would fail.
        std::string out = "stale";
        EXPECT_EQ(loc.Translate(c.term, out), c.text != nullptr);
        EXPECT_EQ(out, c.text ? c.text : "");
        EXPECT_EQ(loc.Get(c.term), c.text ? c.text : "");
    }
}

TEST_F(LocalizationTest, UnknownLanguageIsRefusedAndASecondFileMerges) {
    EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    // RETRY overlaps the first file, NEW is added and French is a new language, so one load covers
    // replacing, adding and creating.
    ASSERT_TRUE(loc.LoadFile(tmp.Write("more.json", R"({"languages": {
        "English": {"RETRY": "Try again", "NEW": "New"}, "French": {"RETRY": "Réessayer"}}})")));
    // Chinese stays listed although the second file does not mention it.
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"Chinese", "English", "French"}));
    EXPECT_EQ(loc.Get("RETRY"), "Try again");
    EXPECT_EQ(loc.Get("NEW"), "New");
    EXPECT_EQ(loc.Get("SPEED_DOWN"), "Slow down");  // kept from the first file
    ASSERT_TRUE(loc.SetCurrentLanguage("French"));
    EXPECT_EQ(loc.Get("RETRY"), "Réessayer");
}

TEST_F(LocalizationTest, BadFileLogsOneLineNamingItAndChangesNothing) {
    // The cases fail one level deeper each time: no file, broken JSON, wrong root, missing key, a
    // language that is not an object, a term that is not a string. problem is a fragment, so the
    // rest of the log wording may change.
    struct Case {
        const char* content;  // nullptr: the file does not exist
        const char* problem;
    } cases[] = {
        {nullptr, "cannot be opened"},
        {"{\"languages\": ", "not valid JSON"},
        {"[]", "object"},
        {"{\"terms\": {}}", "\"languages\""},
        {"{\"languages\": {\"English\": [\"a\"]}}", "English"},
        // A good language before the bad term must not slip in either.
        {"{\"languages\": {\"Chinese\": {\"NEW\": \"新\"}, \"English\": {\"RETRY\": 3}}}", "RETRY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(missing)");
        const auto path = c.content ? tmp.Write("bad.json", c.content) : tmp.path / "missing.json";
        ScopedLogCapture log;
        EXPECT_FALSE(loc.LoadFile(path));
        ASSERT_EQ(log.sink().lines.size(), 1u);
        const std::string& line = log.sink().lines[0].second;
        EXPECT_NE(line.find(path.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_EQ(loc.Get("RETRY"), "Retry");
        // The last case offers a valid Chinese NEW ahead of its bad English RETRY, so a
        // half-applied load can be seen only by looking in Chinese.
        ASSERT_TRUE(loc.SetCurrentLanguage("Chinese"));
        EXPECT_EQ(loc.Get("NEW"), "");
        // The next pass checks RETRY in English before it switches, so the language has to be put
        // back.
        ASSERT_TRUE(loc.SetCurrentLanguage("English"));
    }
}

}  // namespace
