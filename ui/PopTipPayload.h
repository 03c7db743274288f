// PopTipPayload: the content of a pop-tip message, a record of named members read by name (a
// plain-text message reads "text", a level message the integer "level").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/EventValue.h"

namespace cuff {

struct PopTipPayload {
    std::vector<std::pair<std::string, engine::EventValue>> members;

    // The member's value; none when the record lacks it.
    const engine::EventValue* Find(std::string_view name) const {
        for (const auto& [key, value] : members)
            if (key == name) return &value;
        return nullptr;
    }
    // Adds the member, or replaces its value.
    PopTipPayload& Set(std::string name, engine::EventValue value) {
        for (auto& [key, v] : members)
            if (key == name) {
                v = std::move(value);
                return *this;
            }
        members.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

}  // namespace cuff
