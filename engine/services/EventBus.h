// EventBus: named events between parts of the game that should not know each other (the stand-in
// for the outside event-messaging package). An event can carry a value; Set also stores it so a
// late listener can read the last one with Get.
//
// Handlers run synchronously inside Raise/Set, in subscription order. A handler may subscribe,
// unsubscribe (itself included) or raise other events: handlers added during a raise wait for the
// next raise; handlers removed during a raise are not called if their turn has not come yet.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/EventValue.h"

namespace engine {

class EventBus {
public:
    using Handler = std::function<void(const EventValue&)>;
    using SubscriptionId = uint64_t;  // never 0, never reused within a process

    // An empty handler is allowed and never called (it still holds its id until unsubscribed).
    SubscriptionId Subscribe(std::string_view name, Handler handler);
    // False when the id is unknown (already removed, or 0).
    bool Unsubscribe(SubscriptionId id);

    void Raise(std::string_view name) { Raise(name, EventValue{}); }
    void Raise(std::string_view name, const EventValue& value);
    // Stores the value under the name, then raises it.
    void Set(std::string_view name, const EventValue& value);
    // The last value Set under the name.
    std::optional<EventValue> Get(std::string_view name) const;

    size_t SubscriberCount(std::string_view name) const;

    static EventBus& Instance();
    // Drops every subscription and stored value (between tests, on scene reload).
    void Reset();

private:
    struct Entry {
        SubscriptionId id;
        std::string name;
        Handler handler;
        bool alive = true;
    };
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> subscribers_;
    std::map<SubscriptionId, std::shared_ptr<Entry>> byId_;
    std::map<std::string, EventValue, std::less<>> values_;
    int depth_ = 0;
};

}  // namespace engine
