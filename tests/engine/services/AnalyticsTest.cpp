// Analytics: every event becomes one parseable JSON line (queued ones too, never twice), and a
// file that cannot be opened or written costs one log line while memory keeps recording.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

using engine::Analytics;
using engine::ScopedLogCapture;

namespace {

// Sends events to the shared Analytics instance and compares its in-memory list, its
// analytics.jsonl file and the captured log. Events may come before Initialize, which opens the
// file in the given folder and writes out those that waited. The failure tests put something
// unusable in the file's place and count log lines. This helper reads the file back; parse throws
// on a broken or empty line, so a malformed file fails the test that reads it.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(TempDir::Read(file));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The instance outlives each test, so it is reset on both sides to keep events and the open state
// from leaking into the next one. TearDown runs before the members are destroyed, so the reset
// happens while the temporary folder still exists.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { analytics.Reset(); }
    void TearDown() override { analytics.Reset(); }
    Analytics& analytics = Analytics::Instance();
    TempDir tmp;
};

TEST_F(AnalyticsTest, EventsAreJsonLinesQueuedUntilInitializeAndWrittenOnce) {
    // Whole seconds taken before the first and after the last event bracket each timestamp,
    // including that of the queued event.
    const int64_t before = std::time(nullptr);
    analytics.ProgressionStart("queued");
    EXPECT_FALSE(analytics.IsInitialized());
    ASSERT_TRUE(analytics.Initialize(tmp.path / "data"));
    EXPECT_TRUE(analytics.IsInitialized());
    analytics.ProgressionStart("Level \"3\"");
    // The line break has to be escaped in the JSON; a raw one would split the event over two lines
    // and neither would parse.
    analytics.Event("design", "减速\n");
    ASSERT_TRUE(analytics.Initialize(tmp.path / "data"));  // again: nothing is written twice
    analytics.Event("design", "last");
    const int64_t after = std::time(nullptr);

    const std::pair<const char*, const char*> expected[] = {{"progression_start", "queued"},
                                                            {"progression_start", "Level \"3\""},
                                                            {"design", "减速\n"},
                                                            {"design", "last"}};
    // Read while analytics is still running, so each event must have reached the file by the time
    // its call returned.
    auto lines = Lines(tmp.path / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), std::size(expected));
    ASSERT_EQ(analytics.Events().size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], expected[i].first);
        EXPECT_EQ(lines[i]["name"], expected[i].second);
        EXPECT_GE(lines[i]["time"].get<int64_t>(), before);
        EXPECT_LE(lines[i]["time"].get<int64_t>(), after);
        EXPECT_EQ(analytics.Events()[i].type, expected[i].first);
        EXPECT_EQ(analytics.Events()[i].name, expected[i].second);
        EXPECT_EQ(analytics.Events()[i].time, lines[i]["time"].get<int64_t>());
    }
}

TEST_F(AnalyticsTest, ACompletedProgressionCarriesItsScoreAndAStartNone) {
    ASSERT_TRUE(analytics.Initialize(tmp.path / "data"));
    analytics.ProgressionStart("level0");
    analytics.ProgressionComplete("level0", 7);
    auto lines = Lines(tmp.path / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The key is left out for a start, not written as zero, so a reader can tell no score from a
    // score of 0.
    EXPECT_FALSE(lines[0].contains("score"));
    EXPECT_EQ(lines[1]["event"], "progression_complete");
    EXPECT_EQ(lines[1]["name"], "level0");
    EXPECT_EQ(lines[1]["score"], 7);
    EXPECT_EQ(analytics.Events()[1].score, 7);
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsOneLogLine) {
    // A plain file where a folder is needed: "plain/data" cannot be created beneath it.
    tmp.Write("plain", "x");
    ScopedLogCapture log;
    EXPECT_FALSE(analytics.Initialize(tmp.path / "plain" / "data"));
    // Counts as initialized even though opening failed; the two events that follow are kept in
    // memory and add no further log lines.
    EXPECT_TRUE(analytics.IsInitialized());
    analytics.ProgressionStart("a");
    analytics.ProgressionStart("b");
    EXPECT_EQ(analytics.Events().size(), 2u);
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_NE(log.sink().lines[0].second.find("analytics.jsonl"), std::string::npos);
}

TEST_F(AnalyticsTest, WhatIsNotARegularFileIsNeverOpenedForWriting) {
    std::filesystem::create_directories(tmp.path / "data");
    // A FIFO without a reader would block the start; a directory cannot take lines.
    ASSERT_EQ(mkfifo((tmp.path / "data" / "analytics.jsonl").c_str(), 0644), 0);
    std::filesystem::create_directories(tmp.path / "dir" / "analytics.jsonl");
    // There is no reset between the passes, so the second Initialize must try its new folder and
    // report again despite the earlier failure. The capture sits inside the loop so that each pass
    // counts from zero.
    for (const char* dir : {"data", "dir"}) {
        ScopedLogCapture log;
        EXPECT_FALSE(analytics.Initialize(tmp.path / dir)) << dir;
        analytics.ProgressionStart("a");
        ASSERT_EQ(log.sink().lines.size(), 1u) << dir;
        EXPECT_NE(log.sink().lines[0].second.find("not a regular file"), std::string::npos) << log.sink().lines[0].second;
    }
}

// A crash can leave the last line half written; what comes after it starts a line of its own, and a
// whole file gains no empty line.
TEST_F(AnalyticsTest, ALineCutOffByACrashKeepsTheNextEventsOnLinesOfTheirOwn) {
    // Ends in the middle of a string and without a line break, so a plain append would run the
    // next event into it.
    const std::string cut = "{\"event\":\"progression_start\",\"name\":\"Le";
    tmp.Write("analytics.jsonl", cut);
    // Each pass acts as a restart. The first finds the cut line and has to end it before writing;
    // the second finds a file that already ends in a line break and must not add another, which
    // would make four lines instead of three.
    for (const char* name : {"next", "after a restart"}) {
        analytics.Reset();
        ASSERT_TRUE(analytics.Initialize(tmp.path));
        analytics.ProgressionStart(name);
    }
    // Split by hand and not with Lines, because the cut first line is not valid JSON and parsing
    // it would throw.
    std::istringstream in(TempDir::Read(tmp.path / "analytics.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], cut);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "next");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "after a restart");
}

TEST_F(AnalyticsTest, AFileThatStopsTakingWritesIsOneLogLine) {
    // /dev/full opens fine and fails every write with "no space": a full disk, for anyone.
    std::filesystem::create_symlink("/dev/full", tmp.path / "analytics.jsonl");
    ScopedLogCapture log;
    // Opening succeeds here, so Initialize reports success and the trouble shows only when events
    // are written.
    ASSERT_TRUE(analytics.Initialize(tmp.path));
    for (const char* name : {"a", "b", "c"}) analytics.ProgressionStart(name);
    EXPECT_EQ(analytics.Events().size(), 3u);
    // Three writes fail but only one is reported, so a full disk does not flood the log.
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_NE(log.sink().lines[0].second.find("cannot be written"), std::string::npos);
}

}  // namespace
