// EventBus: subscriptions by name; raises walk a snapshot so handlers can change the lists.
#include "engine/services/EventBus.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Handlers raising each other in a loop would otherwise overflow the stack.
constexpr int kMaxRaiseDepth = 64;

// Ids start at 1 because the counter is raised before it is returned. Reset leaves the counter
// alone, so an id kept from before a Reset cannot match a newer subscription.
EventBus::SubscriptionId NextId() {
    static EventBus::SubscriptionId next = 0;
    return ++next;
}

}  // namespace

EventBus::SubscriptionId EventBus::Subscribe(std::string_view name, Handler handler) {
    // One entry is shared by both maps: the list under its name gives the call order, and byId_
    // lets Unsubscribe find it from the id alone.
    auto entry = std::make_shared<Entry>(Entry{NextId(), std::string(name), std::move(handler)});
    auto it = subscribers_.find(name);
    if (it == subscribers_.end())
        it = subscribers_.emplace(std::string(name), std::vector<std::shared_ptr<Entry>>{}).first;
    it->second.push_back(entry);
    byId_.emplace(entry->id, entry);
    return entry->id;
}

bool EventBus::Unsubscribe(SubscriptionId id) {
    auto found = byId_.find(id);
    if (found == byId_.end()) return false;
    std::shared_ptr<Entry> entry = found->second;
    byId_.erase(found);
    // A raise in progress may still hold this entry in its snapshot, so taking it off the list is
    // not enough; the cleared flag is what makes that raise skip it.
    entry->alive = false;
    auto list = subscribers_.find(entry->name);
    if (list != subscribers_.end()) {
        std::erase(list->second, entry);
        if (list->second.empty()) subscribers_.erase(list);
    }
    return true;
}

void EventBus::Raise(std::string_view name, const EventValue& value) {
    auto list = subscribers_.find(name);
    if (list == subscribers_.end()) return;
    // The depth counts nested raises of all names together: 64 may be running at once, and a 65th
    // is dropped. A name without subscribers has already returned and logs nothing.
    if (depth_ >= kMaxRaiseDepth) {
        Log::Error("event bus: \"" + std::string(name) + "\" raised " + std::to_string(kMaxRaiseDepth) +
                   " levels deep inside handlers; dropped (handlers raise each other in a loop)");
        return;
    }
    // The snapshot keeps each handler alive while it runs, even if it unsubscribes itself.
    const std::vector<std::shared_ptr<Entry>> snapshot = list->second;
    ++depth_;
    for (const auto& entry : snapshot) {
        if (entry->alive && entry->handler) entry->handler(value);
    }
    --depth_;
}

void EventBus::Set(std::string_view name, const EventValue& value) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        values_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    // Stored before raising, so a handler that calls Get sees the new value. The value also stays
    // when nobody is subscribed or the raise is dropped.
    Raise(name, value);
}

std::optional<EventValue> EventBus::Get(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

size_t EventBus::SubscriberCount(std::string_view name) const {
    auto it = subscribers_.find(name);
    return it == subscribers_.end() ? 0 : it->second.size();
}

EventBus& EventBus::Instance() {
    static EventBus bus;
    return bus;
}

void EventBus::Reset() {
    // Stops a raise in progress from calling the rest of its snapshot. depth_ is not zeroed,
    // because raises still running will each count it down.
    for (auto& [id, entry] : byId_) entry->alive = false;
    subscribers_.clear();
    byId_.clear();
    values_.clear();
}

}  // namespace engine
