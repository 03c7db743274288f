// AnalyticsEvent: one recorded analytics event, as kept in memory and written as a JSON line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AnalyticsEvent {
    std::string type;  // "progression_start", "progression_complete", or any type passed to Event
    std::string name;
    std::optional<int64_t> score;  // what a completed progression scored, when it says
    int64_t time = 0;  // unix seconds (wall clock)
};

}  // namespace engine
