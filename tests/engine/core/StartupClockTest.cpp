// StartupClock: nothing is kept until asked for; then "main" comes first, each thread gets its own
// number, and every line carries what bench_startup reads back.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "engine/core/StartupClock.h"

namespace engine {
namespace {

TEST(StartupClock, RecordsOnlyOnceEnabledAndNumbersThreadsInOrderOfTheirFirstMark) {
    StartupClock::Mark("before");  // not enabled: dropped
    StartupClock::Begin();
    StartupClock::Enable();
    StartupClock::Mark("load");
    std::thread([] { StartupClock::Mark("window"); }).join();
    StartupClock::Mark("frame");

    std::vector<StartupClock::Moment> m = StartupClock::Moments();
    ASSERT_EQ(m.size(), 4u);
    const char* names[] = {"main", "load", "window", "frame"};
    const int threads[] = {0, 0, 1, 0};
    for (size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].name, names[i]);
        EXPECT_EQ(m[i].thread, threads[i]) << names[i];
        if (i > 0) {
            EXPECT_GE(m[i].monotonicNs, m[i - 1].monotonicNs) << names[i];
        }
    }

    std::istringstream lines(StartupClock::Format());
    std::string line;
    for (size_t i = 0; std::getline(lines, line); ++i) {
        std::istringstream fields(line);
        std::string name;
        double ms = -1;
        long long ns = 0;
        int thread = -1;
        ASSERT_TRUE(fields >> name >> ms >> ns >> thread) << line;
        EXPECT_EQ(name, names[i]);
        EXPECT_EQ(ns, m[i].monotonicNs);
        EXPECT_EQ(thread, threads[i]);
        EXPECT_NEAR(ms, double(m[i].monotonicNs - m[0].monotonicNs) / 1e6, 1e-3);
    }
}

}  // namespace
}  // namespace engine
