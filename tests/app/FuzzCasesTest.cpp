// Every input the fuzz targets ever found (and the bad files that led to them), replayed the way
// the targets read them, with the outcome each must keep giving. New findings of tools/fuzz go
// into tests/fuzz/cases/ and a row here.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "game/DataAssets.h"

using namespace engine;

namespace {

// Binary mode passes the bytes on unchanged, NUL and control characters included. A missing file
// gives an empty string rather than an error.
std::string ReadCase(const std::string& name) {
    std::ifstream in(std::string(CUFF_TEST_DIR) + "/fuzz/cases/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The loader target's run of one input: the outcome of each reader ("" when it loaded).
struct ReaderOutcomes {
    std::string scene, templ, asset;
};
// Gives the same text to the three readers in turn, whatever kind of file it is. Each has its own
// try, so one refusal does not skip the next reader. Only LoadError is caught: any other exception
// leaves the function and fails the test.
ReaderOutcomes ReadAsTheLoaderTargetDoes(const std::string& text) {
    ReaderOutcomes out;
    World world;
    world.BeginBatch();
    try {
        LoadSceneText(world, text, "<case>");
    } catch (const LoadError& e) {
        out.scene = e.what();
    }
    try {
        LoadTemplateText(world, text, "<case>");
    } catch (const LoadError& e) {
        out.templ = e.what();
    }
    try {
        LoadAssetText(world, text, "<case>", "case");
    } catch (const LoadError& e) {
        out.asset = e.what();
    }
    return out;
}

// The readers look component and asset types up by name, so these must be registered before a case
// is read. SetUp runs before each test, so registration has to bear being repeated in one process.
class FuzzCases : public ::testing::Test {
protected:
    void SetUp() override {
        cuff::RegisterGameAndEngineTypes();
    }
};

TEST_F(FuzzCases, DataFileReaderGivesOneLineLoadErrorsAndNeverCrashes) {
    // Many rows sit just past a limit. 1e39 fits a double but not a float, whose largest value is
    // about 3.4e38, so the field refuses it and not the JSON parser. 2147483648 is one more than
    // an int holds, while 2000000000 fits an int and fails on the field's own range. 101 levels
    // break the limit of 100 for objects; 3000 levels meet the 512 limit first.
    struct Case {
        const char* file;
        const char* reader;    // "scene", "template" or "asset": the one whose answer is checked
        const char* expected;  // in its one-line error
    } cases[] = {
        {"scene-number-beyond-double.json", "scene", "<case>: not valid JSON: number overflow parsing '1e999'"},
        {"asset-number-beyond-double.json", "asset", "not valid JSON: number overflow"},
        {"template-float-beyond-float.json", "template", "R: Rope.length: 1e+39 is out of range (a float)"},
        {"scene-fixed-step-tiny.json", "scene", "settings: fixedStep: expected a step of 0.0001 to 1 seconds"},
        {"scene-children-101-deep.json", "scene", "objects nested deeper than 100 levels"},
        {"scene-children-3000-deep.json", "scene", "nested deeper than 512 levels"},
        {"template-rope-segments-billions.json", "template",
         "R: Rope.segmentCount: 2000000000 is out of range (1..1000)"},
        {"scene-crowd-places-billions.json", "scene",
         "G: PlayersGroupPoint.CharacterNumber: 2147483647 is out of range (1..10000)"},
        {"template-capsule-axis-out-of-range.json", "template", "C: CapsuleCollider.direction: 7 is out of range (0..2)"},
        {"template-circle-vertices-billions.json", "template",
         "L: FXLineRendererCircle.vertexCount: 2000000000 is out of range (0..10000)"},
        {"scene-layer-beyond-32-bits.json", "scene", "A: layer: expected a layer name or a number 0..31"},
        {"asset-int-beyond-int.json", "asset", "GlobalData.targetFrameRate: 2147483648 is out of range"},
        {"scene-text-after-nul.json", "scene", "not valid JSON: a NUL byte at offset 15"},
        {"scene-control-characters-in-name.json", "scene", "<case>: A\\x1b[31m\\x0aB: unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = ReadCase(c.file);
        // Tells a missing case file from a reader that gave the wrong answer. Being an ASSERT, it
        // ends the whole test, so later rows do not run.
        ASSERT_FALSE(text.empty());
        ReaderOutcomes out = ReadAsTheLoaderTargetDoes(text);
        // Binds to one of the strings in out without a copy, and out lives until the end of this
        // pass.
        const std::string& error =
            std::string(c.reader) == "scene" ? out.scene : std::string(c.reader) == "template" ? out.templ : out.asset;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
        // The other two readers saw the same text, so their answers are held to the one-line rule
        // as well; an empty answer passes.
        for (const std::string* e : {&out.scene, &out.templ, &out.asset}) {
            EXPECT_EQ(e->find('\n'), std::string::npos) << *e;
            EXPECT_EQ(e->find('\x1b'), std::string::npos) << *e;
        }
    }
}

TEST_F(FuzzCases, SaveStoreKeepsWhatReadsBack) {
    // The numbers show how much survives. Money of 2147483648 is clamped to INT_MAX while level 3
    // is still read, and an unknown field costs only itself, so level 5 and Ultra stay. When the
    // record as a whole cannot be used, the row lists the defaults: 0, 0, sound on, Medium.
    struct Case {
        const char* file;
        const char* expected;  // in the store's log line or the record's problems
        int money, level;
        bool enableSound;
        cuff::QualityLevelType quality;
    } cases[] = {
        {"save-money-beyond-int.json", "PlayerData.money: 2147483648 is out of range (-2147483648..2147483647), clamped",
         INT_MAX, 3, false, cuff::QualityLevelType::Medium},
        {"save-record-is-an-array.json", "expected a JSON object, got an array", 0, 0, true,
         cuff::QualityLevelType::Medium},
        {"save-record-wrong-type-and-unknown-field.json", "PlayerData.gems: unknown field", 0, 5, true,
         cuff::QualityLevelType::Ultra},
        {"save-nested-deep.json", "nested deeper than 512 levels", 0, 0, true, cuff::QualityLevelType::Medium},
        {"save-text-after-nul.json", "a NUL byte at offset 29", 0, 0, true, cuff::QualityLevelType::Medium},
    };
    const TypeInfo* info = TypeRegistry::Get().Find("PlayerData");
    // The lookup gives null for an unregistered type, and info is dereferenced in the loop.
    ASSERT_NE(info, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Opened before FromText so that complaints made while the text is parsed are caught too.
        ScopedLogCapture log;
        auto store = SaveStore::FromText(ReadCase(c.file));
        cuff::PlayerData data;
        std::vector<std::string> problems;
        // When the store has no usable record, nothing is read and data keeps the values it was
        // constructed with.
        if (auto record = store->Load(cuff::PlayerData::kSaveKey))
            ReadFieldsJsonLenient(data, *info, *record, problems, "<case>");
        // Problems with the store reach the log and problems with fields reach the list; joined, a
        // row need not say which one to expect.
        std::string said;
        for (auto& [level, line] : log.sink().lines) said += line + "\n";
        for (auto& p : problems) said += p + "\n";
        EXPECT_NE(said.find(c.expected), std::string::npos) << said;
        EXPECT_EQ(data.money, c.money);
        EXPECT_EQ(data.level, c.level);
        EXPECT_EQ(data.enableSound, c.enableSound);
        EXPECT_EQ(data.qualityLevel, c.quality);
        // What was kept saves and reads back strictly.
        cuff::PlayerData back;
        std::string error;
        // The strict reader returns false where the lenient one repairs and carries on. Passing it
        // shows that a repaired value, such as the clamped money, is a valid one to save.
        EXPECT_TRUE(ReadFieldsJson(back, *info, WriteFieldsJson(data, *info), error)) << error;
    }
}

}  // namespace
