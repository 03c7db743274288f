// Output files: a write is whole or an error, and the check made before a run changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/io/OutputFile.h"
#include "support/TempAssets.h"

namespace {

namespace fs = std::filesystem;
using engine::CanWriteFile;
using engine::WriteWholeFile;

TEST(OutputFile, AWriteIsWholeOrAnError) {
    test::TempAssets tmp;
    // The old text is longer than the new one on purpose: a write that replaced bytes without
    // cutting the file would leave "newuch longer text..." behind and fail the comparison below.
    const fs::path file = tmp.Write("out.txt", "a much longer text that was there before");
    std::string problem;
    ASSERT_TRUE(WriteWholeFile(file, "new", problem)) << problem;
    EXPECT_EQ(test::ReadFile(file), "new");

    struct Case {
        const char* file;
        const char* problem;
    } cases[] = {
        {"/dev/full", "No space left on device"},  // only seen once the data is flushed
        {"/nonexistent/dir/out.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        // Emptied on each round so that a message left by the row before cannot satisfy the
        // comparison when this call sets none.
        problem.clear();
        EXPECT_FALSE(WriteWholeFile(c.file, "text", problem)) << c.file;
        EXPECT_EQ(problem, c.problem) << c.file;
    }
}

TEST(OutputFile, TheCheckBeforeARunLeavesEverythingAsItWas) {
    test::TempAssets tmp;
    const fs::path existing = tmp.Write("kept.txt", "kept");
    const fs::path fifo = tmp.root() / "pipe";
    // A plain open of a FIFO for writing waits until some process reads from it, so a check that
    // opened it that way would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        fs::path file;
        const char* problem;  // nullptr: writable
    } cases[] = {
        {tmp.root() / "new.txt", nullptr},
        {existing, nullptr},
        {fifo, nullptr},  // no reader yet: not waited for
        {tmp.root(), "is a folder"},
        {tmp.root() / "missing" / "out.txt", "No such file or directory"},
        {existing / "below-a-file", "Not a directory"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(CanWriteFile(c.file, problem), c.problem == nullptr) << c.file;
        EXPECT_EQ(problem, c.problem ? c.problem : "") << c.file;
    }
    // The check answered yes for this name, so a probe that created the file would show up here.
    // The next line would likewise catch one that emptied an existing file.
    EXPECT_FALSE(fs::exists(tmp.root() / "new.txt"));
    EXPECT_EQ(test::ReadFile(existing), "kept");
}

}  // namespace
