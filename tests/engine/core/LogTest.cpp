// The log service: levels, sinks, exact UTF-8 text, and the stderr / file line formats (one line
// each, control characters escaped).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "support/TempAssets.h"

using namespace engine;

namespace {
// The process id keeps test runs that share the temp directory apart. A leftover file is removed
// because FileSink appends, so old lines would end up in the comparison.
std::filesystem::path TempPath(const std::string& name) {
    auto p =
        std::filesystem::temp_directory_path() / ("cuff_logtest_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove(p);
    return p;
}
}  // namespace

TEST(Log, SinksGetExactTextAtOrAboveTheMinimumLevel) {
    ScopedLogCapture capture;
    ASSERT_EQ(Log::MinLevel(), LogLevel::Info);  // the default
    Log::Debug("hidden");
    Log::Info("减速");
    Log::Warning("加速 x2");
    Log::Error("bad \"quote\"\ttab");
    // Four messages were sent, but the Debug one lies below the minimum level, so three arrive.
    ASSERT_EQ(capture.sink().lines.size(), 3u);
    EXPECT_EQ(capture.sink().lines[0], std::make_pair(LogLevel::Info, std::string("减速")));
    EXPECT_EQ(capture.sink().lines[1], std::make_pair(LogLevel::Warning, std::string("加速 x2")));
    EXPECT_EQ(capture.sink().lines[2], std::make_pair(LogLevel::Error, std::string("bad \"quote\"\ttab")));
    EXPECT_FALSE(capture.sink().Contains("hidden"));

    Log::SetMinLevel(LogLevel::Debug);
    Log::Debug("shown");
    Log::SetMinLevel(LogLevel::Error);
    Log::Warning("dropped");
    // The level is set through static calls and outlasts this test, so it goes back to Info, the
    // value asserted at the top.
    Log::SetMinLevel(LogLevel::Info);
    EXPECT_TRUE(capture.sink().Contains("shown"));
    EXPECT_FALSE(capture.sink().Contains("dropped"));
    capture.sink().Clear();
    EXPECT_TRUE(capture.sink().lines.empty());
}

TEST(Log, AddAndRemoveSinks) {
    ScopedLogCapture outer;
    // The test holds its own shared pointer, so the captured lines can still be read after the
    // sink is removed.
    auto second = std::make_shared<CaptureSink>();
    Log::AddSink(second);
    Log::Info("both");
    Log::RemoveSink(second);
    Log::Info("outer only");
    EXPECT_TRUE(second->Contains("both"));
    EXPECT_FALSE(second->Contains("outer only"));
    EXPECT_EQ(outer.sink().lines.size(), 2u);

    Log::ClearSinks();
    Log::Error("nobody listens");  // no sink at all is fine
    // The count stays at 2 because ClearSinks detached the outer capture as well.
    EXPECT_EQ(outer.sink().lines.size(), 2u);
}

TEST(Log, StderrLineFormat) {
    struct Case {
        LogLevel level;
        const char* expected;
    };
    StderrSink sink;
    for (const Case& c :
         {Case{LogLevel::Info, "减速\n"}, Case{LogLevel::Debug, "减速\n"},
          Case{LogLevel::Warning, "warning: 减速\n"}, Case{LogLevel::Error, "error: 减速\n"}}) {
        testing::internal::CaptureStderr();
        sink.Write(c.level, "减速");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    // A message may hold a NUL or no terminator at all: exactly its bytes are written.
    testing::internal::CaptureStderr();
    sink.Write(LogLevel::Info, std::string_view("ab\0c", 4).substr(0, 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ab\n");
    // Control characters (from names in data files) are escaped: one line, no terminal codes.
    testing::internal::CaptureStderr();
    // The length is explicit because the text holds a NUL; the last character alone takes 3 of the
    // 15 bytes.
    sink.Write(LogLevel::Error, std::string_view("a\nb\x1b[2J\0c\xc2\x9b\xff减", 15));
    // The bytes c2 9b are valid UTF-8 for the control character U+009B and are escaped as a code
    // point. The byte ff can't occur in UTF-8 and is escaped as a raw byte. The Chinese character
    // passes through unchanged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: a\\x0ab\\x1b[2J\\0c\\u009b\\xff减\n");
}

TEST(Log, FileSinkAppendsAndFlushesEachLine) {
    auto path = TempPath("append.log");
    {
        FileSink first(path.string());
        ASSERT_TRUE(first.ok());
        first.Write(LogLevel::Info, "one");
        EXPECT_EQ(test::ReadFile(path), "one\n");  // on disk before the sink closes
    }
    {
        // The first sink is closed by now. Opening the same path again must keep its line, as the
        // comparison below shows.
        FileSink second(path.string());
        second.Write(LogLevel::Warning, "两");
        second.Write(LogLevel::Error, "three");
    }
    EXPECT_EQ(test::ReadFile(path), "one\nwarning: 两\nerror: three\n");
    std::filesystem::remove(path);
}

TEST(Log, FileSinkOnAnUnwritablePathSaysSoOnce) {
    ScopedLogCapture capture;
    const std::string path = "/nonexistent-dir/cuff/log.txt";
    // The capture has to be in place before this line, since the sink reports its trouble through
    // Log.
    FileSink sink(path);
    EXPECT_FALSE(sink.ok());
    sink.Write(LogLevel::Error, "lost");
    // Only the error about the path is logged. The failed write neither repeats it nor passes
    // "lost" on to the log.
    ASSERT_EQ(capture.sink().lines.size(), 1u);
    EXPECT_EQ(capture.sink().lines[0].first, LogLevel::Error);
    EXPECT_NE(capture.sink().lines[0].second.find(path), std::string::npos);
}
