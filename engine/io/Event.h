// Event: an argument-less notification list. Calls bound in data (target + method name + optional
// argument, resolved through the reflection tables) run first, in their authored order, then the
// listeners added by code. Listeners are never removed one by one, as the game expects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Reflection.h"

namespace engine {

struct BoundCall {
    Ref<Object> target;  // a component or a scene object
    std::string method;
    CallArg arg;
};

class Event {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddCall(BoundCall c) { calls_.push_back(std::move(c)); }
    // Calls whose target is gone are skipped.
    void Invoke() const;
    std::vector<BoundCall>& calls() { return calls_; }
    const std::vector<BoundCall>& calls() const { return calls_; }
    size_t listenerCount() const { return listeners_.size(); }

    // Copies keep the data-bound calls only: code listeners belong to the instance that added them.
    Event() = default;
    Event(const Event& o) : calls_(o.calls_) {}
    Event& operator=(const Event& o) {
        calls_ = o.calls_;
        return *this;
    }

private:
    std::vector<BoundCall> calls_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
