// Event: a notification list. Calls bound in data (target + method name + optional argument,
// resolved through the reflection tables) run first, in their authored order, then the listeners
// added by code. Listeners are never removed one by one, as the game expects.
//
// Event takes no argument. ArgEvent<A> carries one, an A* (a collider, a component...): a call
// bound in data without an "arg" to a method taking an A* (or a base of A) receives the object
// the event was raised with; a call with an "arg" gets that fixed value, as with Event.
//   "onTriggerEnter": [{"target": "Door", "component": "Gate", "method": "Touched"}]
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
    bool passArgument = false;  // hand on the object the event is raised with (ArgEvent only)
};

// The data-bound calls that both event forms share.
class EventCalls {
public:
    void AddCall(BoundCall c) { calls_.push_back(std::move(c)); }
    std::vector<BoundCall>& calls() { return calls_; }
    const std::vector<BoundCall>& calls() const { return calls_; }

protected:
    // Calls whose target is gone are skipped. `argument` goes to the calls that pass it on.
    void InvokeCalls(Object* argument) const;
    std::vector<BoundCall> calls_;
};

class Event : public EventCalls {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;
    size_t listenerCount() const { return listeners_.size(); }

    // Copies keep the data-bound calls only: code listeners belong to the instance that added them.
    Event() = default;
    Event(const Event& o) : EventCalls(o) {}
    Event& operator=(const Event& o) {
        calls_ = o.calls_;
        return *this;
    }

private:
    std::vector<std::function<void()>> listeners_;
};

template <class A>
class ArgEvent : public EventCalls {
    static_assert(std::is_base_of_v<Object, A>, "an event argument is an engine object");

public:
    void AddListener(std::function<void(A*)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(A* argument) const {
        InvokeCalls(argument);
        auto listeners = listeners_;  // a handler may add listeners while we run
        for (auto& fn : listeners)
            if (fn) fn(argument);
    }
    size_t listenerCount() const { return listeners_.size(); }

    ArgEvent() = default;
    ArgEvent(const ArgEvent& o) : EventCalls(o) {}
    ArgEvent& operator=(const ArgEvent& o) {
        calls_ = o.calls_;
        return *this;
    }

private:
    std::vector<std::function<void(A*)>> listeners_;
};

}  // namespace engine
