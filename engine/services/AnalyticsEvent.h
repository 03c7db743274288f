// AnalyticsEvent: one recorded analytics event, as kept in memory and written as a JSON line.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct AnalyticsEvent {
    std::string type;  // "progression_start", or any type passed to Analytics::Event
    std::string name;
    int64_t time = 0;  // unix seconds (wall clock)
};

}  // namespace engine
