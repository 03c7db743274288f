// SaveStore: values survive a reopen, writes are atomic (no temp file left, a failed write keeps
// the old file), broken, unreadable and non-regular files are moved aside with one log line (or
// never written over), and bad places fail cleanly.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/SaveStore.h"

namespace fs = std::filesystem;
using engine::SaveStore;
using engine::ScopedLogCapture;

namespace {

// Gives each test a folder of its own, made before it and deleted after it, so tests can count the
// files in it and compare the whole listing without seeing what another test wrote.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cuff-save-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X characters in place. It
        // therefore needs the string's own writable buffer, and tmpl holds the real path only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the raw bytes. A file that cannot be opened gives an empty string, not an error, so
    // a missing file and an empty one look the same to the caller.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists files and folders alike by bare name. The sort matters because a directory is iterated
    // in no fixed order, while the tests compare whole lists and pick entries by index.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(SaveStoreTest, ValuesSurviveReopenAndNoTempFileIsLeft) {
    // The values are spelled as compact JSON because Load's result is compared with them as text
    // further down, not as parsed values.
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
        // This store lives in an inner block so that it is gone before the second one opens: what
        // the second store returns can then only have come from the file.
        SaveStore store(dir, "progress");
        for (auto [key, json] : values) EXPECT_TRUE(store.Save(key, json)) << key;
        // Saved and then deleted, so the reopened store also proves that a deletion reaches the
        // disk, and the key count at the end proves that nothing extra stayed.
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
        // A valid JSON number, so the untyped Save takes it, but it is above 2147483647. LoadInt
        // must later answer nullopt for it, not a wrapped negative number.
        EXPECT_TRUE(store.Save("big", "3000000000"));
        ScopedLogCapture log;
        // JSON has no way to write NaN, and the lone byte 0xff on the next line is not valid
        // UTF-8. Both saves are refused with one log line each, which gives the two lines counted
        // below.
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
    // In turn: no value at all, an unclosed object, a word without quotes, a second value after
    // the first, and a trailing comma.
    for (const char* bad : {"", "{", "Blue", "1 2", "[1,]"}) {
        ScopedLogCapture log;
        EXPECT_FALSE(store.Save("level", bad)) << bad;
        EXPECT_EQ(log.sink().lines.size(), 1u) << bad;
        EXPECT_EQ(log.sink().Count("level"), 1u);
    }
    // A refused save must change neither side: the value in memory is still the old one, and the
    // file is the same byte for byte.
    EXPECT_EQ(*store.Load("level"), "3");
    EXPECT_EQ(Read(store.FilePath()), before);
}

TEST_F(SaveStoreTest, BrokenFileIsMovedAsideWithOneLineAndStoreStartsEmpty) {
    // Two of these, the array and the number 42, are valid JSON. They still count as broken
    // because the top level of a save file has to be an object.
    for (const char* broken : {"{\"level\": 3", "[1, 2]", "", "42", "\xff\xfe"}) {
        SCOPED_TRACE(std::string("content: ") + broken);
        // Starts each round with an empty folder. The file moved aside in the round before and the
        // save written at its end would otherwise upset the file count.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The stream is a temporary that is closed at the end of this statement, so the content is
        // on disk before the store opens the file.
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
        // rfind with position 0 only matches at the start, so this is a prefix test. The rest of
        // the name is left open.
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
        // Save reports failure, yet the new value replaces the old one in memory. For a while the
        // store holds 4 and the file 3, and the checks below look at both sides.
        EXPECT_FALSE(store.Save("level", "4"));
        ASSERT_EQ(log.sink().lines.size(), 1u);
        EXPECT_NE(log.sink().lines[0].second.find("save.json"), std::string::npos);
    }
    EXPECT_EQ(Read(store.FilePath()), good);
    EXPECT_EQ(*SaveStore(dir).Load("level"), "3");
    EXPECT_EQ(*store.Load("level"), "4") << "the value stays in memory for a retry";

    // Removes the empty folder that blocked the temp file. Flush then has to write the pending 4
    // by itself, with no further call to Save.
    fs::remove(dir / "save.json.tmp");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(*SaveStore(dir).Load("level"), "4");
    EXPECT_EQ(Files(), std::vector<std::string>{"save.json"});
}

// Two copies of the game on one data folder (their stores here in two threads): each write is
// whole, so a reader (the other copy's next start) always finds a JSON object, and neither copy's
// write is lost to the other clearing the temp file it shares.
TEST_F(SaveStoreTest, TwoStoresOnOneFolderNeverShowAHalfWrittenFile) {
    // The file must exist before the reader starts: Read gives an empty string for a missing file,
    // which does not parse as an object and would be counted as unreadable.
    ASSERT_TRUE(SaveStore(dir).Save("first", "0"));
    std::atomic<bool> stop{false};
    std::atomic<int> unreadable{0}, failed{0};
    // Parsing with exceptions turned off yields a discarded value for bad text, and is_object is
    // false for that. An exception leaving this thread would end the whole test program.
    std::thread reader([&] {
        while (!stop)
            if (!nlohmann::json::parse(Read(dir / "save.json"), nullptr, false).is_object()) ++unreadable;
    });
    // Each thread builds its own store, and both find "first" in the file when they open it. That
    // key must therefore be in whichever file is written last, and it is the one checked at the
    // end.
    auto writer = [&](const char* key) {
        SaveStore store(dir);
        for (int i = 0; i < 300; ++i)
            if (!store.Save(key, std::to_string(i))) ++failed;
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    // Set only after both writers have been joined, so the reader keeps checking for as long as
    // any write is going on.
    stop = true;
    reader.join();
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(*SaveStore(dir).Load("first"), "0");
}

TEST_F(SaveStoreTest, MissingDirectoryIsCreatedAndImpossibleOneFailsCleanly) {
    SaveStore nested(dir / "a" / "b");
    EXPECT_TRUE(nested.Save("k", "1"));
    EXPECT_TRUE(fs::exists(dir / "a" / "b" / "save.json"));

    // Below a regular file no directory can ever be made, whoever runs the test.
    std::ofstream(dir / "plain") << "x";
    ScopedLogCapture log;
    // Opening already logs one line, then the failed Save and the failed Flush add one each, which
    // makes the three counted below. None of them throws.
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
    // The text is copied because setenv and unsetenv may invalidate the pointers getenv returned.
    // Afterwards the old pointers are only tested for null, which tells an unset variable from an
    // empty one when restoring.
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
    // Puts the environment of the process back for the tests that follow. The loop uses only
    // EXPECT, which does not return from the test, so a failed row cannot skip this.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// Runs `scenario` in a child process that cannot override file permissions (root gives up its
// rights there); the child's exit status is the result. Messages from the child go to stderr.
bool RunUnprivileged(const std::function<bool()>& scenario) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change its
        // group. Exit status 2 means the rights could not be dropped, and the parent counts that
        // as failure.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        // _exit ends the child without running destructors or the rest of the test program. Only
        // the status gets back to the parent, so a scenario returns a bool; an EXPECT failing
        // inside it would go unnoticed.
        _exit(scenario() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal did not exit normally, so a crash in the scenario also gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveStoreTest, WhatIsNotARegularFileIsMovedAsideUnopenedAndSavesGoOn) {
    struct Case {
        const char* what;
        // Creates the odd thing at the save path. Among the rows, /dev/zero never reaches an end
        // of file, the dangling link exists only as a link, and the large file is stretched to 17
        // * 1048576 = 17825792 bytes without writing them.
        std::function<void(const fs::path&)> make;
        const char* expected;
    } cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory, not a file"},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "(a FIFO)"},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "(a device)"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere.json", p); }, "no such file"},
        {"too large", [](const fs::path& p) { std::ofstream{p}; fs::resize_file(p, size_t(17) << 20); }, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(dir / "save.json");
        // symlink_status looks at the link itself, not at what it leads to. The comparison after
        // the move thus shows that the link was renamed, not replaced by a copy of its target.
        const auto kind = fs::symlink_status(dir / "save.json").type();

        ScopedLogCapture log;
        SaveStore store(dir);  // a FIFO opened for reading would block here
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(log.sink().lines.size(), 1u);
        const std::string& line = log.sink().lines[0].second;
        EXPECT_NE(line.find((dir / "save.json").string() + " "), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_NE(line.find("moved to"), std::string::npos) << line;

        auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].rfind("save.json.broken-", 0), 0u) << files[0];
        EXPECT_EQ(fs::symlink_status(dir / files[0]).type(), kind) << "kept as it was";
        EXPECT_TRUE(store.Save("level", "2"));
        EXPECT_EQ(*SaveStore(dir).Load("level"), "2");
    }
}

TEST_F(SaveStoreTest, AnUnreadableFileIsNeverOverwritten) {
    // Readable by its owner only; the store runs as someone else.
    const std::string original = R"({"Player Data": {"money": 500}})";
    std::ofstream(dir / "save.json") << original;
    ASSERT_EQ(chmod((dir / "save.json").c_str(), 0600), 0);
    // Renaming a file needs write permission on its folder, not on the file. Opening the folder to
    // everyone lets the other user move aside a file that this user cannot read.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);

    // Where it can be moved aside, it is, and the store starts empty.
    EXPECT_TRUE(RunUnprivileged([&] {
        ScopedLogCapture log;
        SaveStore store(dir);
        // The operands run from left to right: the log is checked first, and Save is tried only if
        // the old file was moved aside with exactly one matching line.
        bool ok = store.Keys().empty() && log.sink().Count("cannot be read (Permission denied); moved to") == 1 &&
                  store.Save("level", "1");
        if (!ok) fprintf(stderr, "moved aside: %s\n", log.sink().lines.empty() ? "-" : log.sink().lines[0].second.c_str());
        return ok;
    }));
    auto files = Files();
    ASSERT_EQ(files.size(), 2u);
    // In the sorted listing "save.json" comes before "save.json.broken-...", so index 1 is the
    // file that was moved aside and index 0 the new save.
    EXPECT_EQ(Read(dir / files[1]), original) << files[1];

    // Where it cannot be moved either, nothing is written at all.
    fs::remove(dir / "save.json");
    // Puts the original back under its own name. The mode set next lets others enter and list the
    // folder but not rename or create anything in it, so this time the move has to fail.
    fs::rename(dir / files[1], dir / "save.json");
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    EXPECT_TRUE(RunUnprivileged([&] {
        ScopedLogCapture log;
        SaveStore store(dir);
        // The order counts here: Save must run before the "not written" line is looked for,
        // because that refused call is what logs it.
        bool ok = !store.Writable() && log.sink().Count("could not move it aside") == 1 && !store.Save("level", "1") &&
                  log.sink().Count("not written") == 1;
        if (!ok)
            for (auto& l : log.sink().lines) fprintf(stderr, "kept: %s\n", l.second.c_str());
        return ok;
    }));
    EXPECT_EQ(Read(dir / "save.json"), original);
}

TEST_F(SaveStoreTest, LeftoverTempFileIsRemovedAtTheNextStart) {
    std::ofstream(dir / "save.json") << R"({"level": 3})";
    std::ofstream(dir / "save.json.tmp") << R"({"lev)";  // a write killed half-way
    ScopedLogCapture log;
    SaveStore store(dir);
    EXPECT_EQ(*store.Load("level"), "3");
    EXPECT_EQ(log.sink().Count("removed " + (dir / "save.json.tmp").string()), 1u);
    EXPECT_EQ(Files(), std::vector<std::string>{"save.json"});
}

TEST_F(SaveStoreTest, KeepCopyKeepsTheFileAsItIsOncePerVersion) {
    SaveStore store(dir);
    std::string error;
    EXPECT_FALSE(store.KeepCopy(error)) << "nothing on disk yet";
    ASSERT_TRUE(store.Save("Player Data", R"({"money": "lots"})"));
    const std::string before = Read(store.FilePath());
    auto copy = store.KeepCopy(error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(Read(*copy), before);
    // The content has not changed, so the same path comes back. After the next Save the content
    // differs, and a second copy gets a name of its own, leaving the first one alone.
    EXPECT_EQ(store.KeepCopy(error), copy) << "the same version is copied once";
    ASSERT_TRUE(store.Save("Player Data", R"({"money": 0})"));
    EXPECT_EQ(Read(*copy), before) << "the copy outlives the next write";
    auto second = store.KeepCopy(error);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *copy);
    // A store made from text has no file behind it, so there is nothing to copy and the result is
    // nullopt.
    EXPECT_TRUE(SaveStore::FromText("{}")->KeepCopy(error) == std::nullopt);
}

TEST_F(SaveStoreTest, TextThatWouldNotRoundTripIsRefused) {
    // 600 nested arrays are correct JSON but go past the 512 levels the store accepts. The text
    // serves twice: inside a file being read, and as a value being saved.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    struct Case {
        std::string text;
        const char* expected;  // in the log line; nullptr: loads
    } cases[] = {
        {std::string("{\"a\": 1}\0{\"b\": 2}", 16), "a NUL byte at offset 8"},
        {"{\"a\": " + deep + "}", "nested deeper than 512 levels"},
        {R"({"a": 1e999})", "number overflow"},
        {R"({"a": 1e300, "b": 3e38, "c": 18446744073709551615, "d": -9223372036854775808})", nullptr},
    };
    // In the first row the object before the NUL takes up offsets 0 to 7, hence offset 8 in the
    // message. That string is built with an explicit length because a plain C string would end at
    // the NUL.
    for (const Case& c : cases) {
        ScopedLogCapture log;
        auto store = SaveStore::FromText(c.text);
        if (c.expected) {
            EXPECT_TRUE(store->Keys().empty());
            EXPECT_EQ(log.sink().Count(c.expected), 1u) << (log.sink().lines.empty() ? "" : log.sink().lines[0].second);
        } else {
            EXPECT_TRUE(log.sink().lines.empty());
            // 1e300 fits a double but not a float, whose largest value is about 3.4e38, so b with
            // 3e38 still loads. The integers c and d are the ends of the 64-bit ranges, far
            // outside int.
            EXPECT_EQ(store->LoadFloat("a"), std::nullopt) << "beyond float";
            EXPECT_EQ(store->LoadFloat("b"), 3e38f);
            EXPECT_EQ(store->LoadInt("c"), std::nullopt);
            EXPECT_EQ(store->LoadInt("d"), std::nullopt);
        }
    }
    auto store = SaveStore::FromText("{}");
    ScopedLogCapture log;
    // Save applies the same limits as reading. Without that, the store could write a file that it
    // would refuse at the next start.
    EXPECT_FALSE(store->Save("k", deep));
    EXPECT_FALSE(store->Save("k", std::string("1\0", 2)));
    EXPECT_EQ(log.sink().Count("is not valid JSON; not saved"), 2u);
    EXPECT_FALSE(store->Has("k"));
}

TEST_F(SaveStoreTest, NamesInMessagesCannotBreakTheLine) {
    auto store = SaveStore::FromText("{}");
    ScopedLogCapture log;
    // The key holds a real newline and a real escape character. In the log they must appear as the
    // visible text \x0a and \x1b, so the message stays on one line and cannot control a terminal.
    EXPECT_FALSE(store->Save("two\nlines\x1b[2J", "{"));
    ASSERT_EQ(log.sink().lines.size(), 1u);
    const std::string& line = log.sink().lines[0].second;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_NE(line.find("two\\x0alines\\x1b[2J"), std::string::npos) << line;
}

// Saving at exit after a failed write: the default store outlives main and writes (and logs)
// from its destructor; the log must still be there, whichever was used first.
TEST(SaveStoreAtExit, FailedWriteIsRetriedAndLoggedAfterMain) {
    // In this style the child runs the test program anew instead of going on from a fork, so the
    // order in which the log and the default store are first used is decided by the statement
    // below alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing used before
    std::string tmpl = (fs::temp_directory_path() / "cuff-exit-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    // std::exit runs the destructors of static objects, which is when the second attempt happens.
    // The pattern asks for the message twice, once from Save and once from that destructor, with
    // anything in between, line breaks included.
    EXPECT_EXIT(
        {
            SaveStore::SetDefault(dir);                   // silent: the log is not made yet
            fs::create_directory(dir / "save.json.tmp");  // so every write fails
            SaveStore::Default().Save("level", "3");      // the log's first use
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "cannot be written(.|\n)*cannot be written");
    fs::remove_all(dir);
}

}  // namespace
