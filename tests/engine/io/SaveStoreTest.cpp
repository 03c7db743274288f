// SaveStore: values survive a reopen, writes are atomic (no temp file left, a failed write keeps
// the old file), broken files are moved aside with one log line, and bad places fail cleanly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/SaveStore.h"

namespace fs = std::filesystem;
using engine::SaveStore;
using engine::ScopedLogCapture;

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cuff-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(SaveStoreTest, ValuesSurviveReopenAndNoTempFileIsLeft) {
    const std::pair<const char*, const char*> values[] = {
        {"level", "3"},
        {"coins", "-12"},
        {"ratio", "0.25"},
        {"skin", "\"Blue\""},
        {"name", "\"减速\""},
        {"flags", "[true,null]"},
        {"nested", "{\"a\":{\"b\":[1,2]}}"},
    };
    {
        SaveStore store(dir, "progress");
        for (auto [key, json] : values) EXPECT_TRUE(store.Save(key, json)) << key;
        EXPECT_TRUE(store.Save("gone", "1"));
        EXPECT_TRUE(store.Delete("gone"));
        EXPECT_EQ(Files(), std::vector<std::string>{"progress.json"});
    }
    SaveStore reopened(dir, "progress");
    for (auto [key, json] : values) {
        ASSERT_TRUE(reopened.Has(key)) << key;
        EXPECT_EQ(*reopened.Load(key), json) << key;
    }
    EXPECT_FALSE(reopened.Has("gone"));
    EXPECT_FALSE(reopened.Load("gone").has_value());
    EXPECT_EQ(reopened.Keys().size(), std::size(values));
    // The file is one plain JSON object, readable by anything.
    auto onDisk = nlohmann::json::parse(Read(dir / "progress.json"));
    EXPECT_EQ(onDisk["nested"]["a"]["b"][1], 2);
}

TEST_F(SaveStoreTest, TypedShortcutsRoundTripAndRefuseOtherTypes) {
    {
        SaveStore store(dir);
        EXPECT_TRUE(store.SaveInt("level", -7));
        EXPECT_TRUE(store.SaveFloat("volume", 0.75f));
        EXPECT_TRUE(store.SaveBool("vibrate", true));
        EXPECT_TRUE(store.SaveString("skin", "Blue \"减速\"\n"));
        EXPECT_TRUE(store.Save("big", "3000000000"));
        ScopedLogCapture log;
        EXPECT_FALSE(store.SaveFloat("nan", std::nanf("")));
        EXPECT_FALSE(store.SaveString("bytes", "\xff"));
        EXPECT_EQ(log.sink().lines.size(), 2u);
    }
    SaveStore store(dir);
    EXPECT_EQ(store.LoadInt("level"), -7);
    EXPECT_EQ(store.LoadFloat("volume"), 0.75f);
    EXPECT_EQ(store.LoadFloat("level"), -7.0f);  // an integer is a fine float
    EXPECT_EQ(store.LoadBool("vibrate"), true);
    EXPECT_EQ(store.LoadString("skin"), "Blue \"减速\"\n");
    // Wrong type, out of range or missing: nullopt, never a made-up value.
    EXPECT_EQ(store.LoadInt("volume"), std::nullopt);
    EXPECT_EQ(store.LoadInt("skin"), std::nullopt);
    EXPECT_EQ(store.LoadInt("big"), std::nullopt);
    EXPECT_EQ(store.LoadBool("level"), std::nullopt);
    EXPECT_EQ(store.LoadString("level"), std::nullopt);
    EXPECT_EQ(store.LoadFloat("missing"), std::nullopt);
    EXPECT_FALSE(store.Has("nan"));
    EXPECT_FALSE(store.Has("bytes"));
}

TEST_F(SaveStoreTest, InvalidJsonValueIsRefusedAndLogged) {
    SaveStore store(dir);
    ASSERT_TRUE(store.Save("level", "3"));
    const std::string before = Read(store.FilePath());
    for (const char* bad : {"", "{", "Blue", "1 2", "[1,]"}) {
        ScopedLogCapture log;
        EXPECT_FALSE(store.Save("level", bad)) << bad;
        EXPECT_EQ(log.sink().lines.size(), 1u) << bad;
        EXPECT_EQ(log.sink().Count("level"), 1u);
    }
    EXPECT_EQ(*store.Load("level"), "3");
    EXPECT_EQ(Read(store.FilePath()), before);
}

TEST_F(SaveStoreTest, BrokenFileIsMovedAsideWithOneLineAndStoreStartsEmpty) {
    for (const char* broken : {"{\"level\": 3", "[1, 2]", "", "42", "\xff\xfe"}) {
        SCOPED_TRACE(std::string("content: ") + broken);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "save.json", std::ios::binary) << broken;

        ScopedLogCapture log;
        SaveStore store(dir);
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(log.sink().lines.size(), 1u);
        const std::string& line = log.sink().lines[0].second;
        EXPECT_NE(line.find((dir / "save.json").string()), std::string::npos) << line;
        EXPECT_NE(line.find("moved to"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;

        auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].rfind("save.json.broken-", 0), 0u) << files[0];
        EXPECT_EQ(Read(dir / files[0]), broken) << "the broken file must be kept as it was";

        EXPECT_TRUE(store.Save("level", "1"));
        EXPECT_EQ(*SaveStore(dir).Load("level"), "1");
    }
}

TEST_F(SaveStoreTest, FailedWriteKeepsTheGoodFileAndFlushRetries) {
    SaveStore store(dir);
    ASSERT_TRUE(store.Save("level", "3"));
    const std::string good = Read(store.FilePath());

    // A directory where the temp file must go: the write fails even for root.
    fs::create_directory(dir / "save.json.tmp");
    {
        ScopedLogCapture log;
        EXPECT_FALSE(store.Save("level", "4"));
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_NE(log.sink().lines[0].second.find("save.json"), std::string::npos);
    }
    EXPECT_EQ(Read(store.FilePath()), good);
    EXPECT_EQ(*SaveStore(dir).Load("level"), "3");
    EXPECT_EQ(*store.Load("level"), "4") << "the value stays in memory for a retry";

    fs::remove(dir / "save.json.tmp");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(*SaveStore(dir).Load("level"), "4");
    EXPECT_EQ(Files(), std::vector<std::string>{"save.json"});
}

TEST_F(SaveStoreTest, MissingDirectoryIsCreatedAndImpossibleOneFailsCleanly) {
    SaveStore nested(dir / "a" / "b");
    EXPECT_TRUE(nested.Save("k", "1"));
    EXPECT_TRUE(fs::exists(dir / "a" / "b" / "save.json"));

    // Below a regular file no directory can ever be made, whoever runs the test.
    std::ofstream(dir / "plain") << "x";
    ScopedLogCapture log;
    SaveStore impossible(dir / "plain" / "sub");
    EXPECT_EQ(log.sink().lines.size(), 1u);
    EXPECT_FALSE(impossible.Save("k", "1"));
    EXPECT_FALSE(impossible.Flush());
    EXPECT_EQ(log.sink().lines.size(), 3u);
    for (const auto& [level, line] : log.sink().lines) {
        EXPECT_EQ(level, engine::LogLevel::Error);
        EXPECT_NE(line.find((dir / "plain" / "sub").string()), std::string::npos) << line;
    }
}

TEST_F(SaveStoreTest, DefaultStoreAndDataDirectory) {
    SaveStore::SetDefault(dir);
    EXPECT_EQ(SaveStore::Default().FilePath(), dir / "save.json");
    EXPECT_TRUE(SaveStore::Default().Save("best", "7"));
    SaveStore::SetDefault(dir);  // reopening sees what the old default wrote
    EXPECT_EQ(*SaveStore::Default().Load("best"), "7");

    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/p", "/data/cuffchase"},
        {"relative/dir", "/home/p", "/home/p/.local/share/cuffchase"},  // relative XDG paths are ignored
        {"", "/home/p", "/home/p/.local/share/cuffchase"},
        {nullptr, "/home/q", "/home/q/.local/share/cuffchase"},
    };
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(SaveStore::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
