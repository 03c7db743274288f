// EventBus: values reach the right handlers, Set stores, and handlers that change the
// subscription lists (or the bus) while a raise is running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/EventBus.h"

using engine::EventBus;
using engine::EventValue;

namespace {

// Drives an event bus with lambdas that record what they receive in locals of the test body, then
// compares those records with the raises made. gtest builds a new fixture object for each test, so
// what one test leaves in its bus does not reach the next; the id test works on the shared
// Instance() instead. Two tests raise the same name twice, because a change made by a handler
// shows its full effect only on the second pass.
class EventBusTest : public ::testing::Test {
protected:
    EventBus bus;
};

TEST_F(EventBusTest, RaiseDeliversEachKindOfValueOnlyToThatName) {
    // One entry per kind: empty, bool, int, float and string, with the string built both from a
    // literal and from a std::string.
    const EventValue values[] = {EventValue{}, true, 3, 0.5f, "Blue", std::string("减速")};
    std::vector<EventValue> got;
    int others = 0;
    bus.Subscribe("Kind", [&](const EventValue& v) { got.push_back(v); });
    bus.Subscribe("Other", [&](const EventValue&) { ++others; });
    for (const EventValue& v : values) bus.Raise("Kind", v);

    // The sizes are asserted first because the loop indexes values by got's size and would read
    // past the array if too many arrived.
    ASSERT_EQ(got.size(), std::size(values));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], values[i]) << values[i].ToString();
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(bus.Get("Kind").has_value()) << "Raise must not store";
    // A literal stays a string: it must not decay to bool.
    EXPECT_TRUE(EventValue("x").Is<std::string>());
    // 0.25 is a double literal, so this shows that a double is held as a float.
    EXPECT_TRUE(EventValue(0.25).Is<float>());
}

TEST_F(EventBusTest, SetStoresTheLastValueAndRaisesIt) {
    std::vector<int> got;
    bus.Subscribe("Fill", [&](const EventValue& v) { got.push_back(*v.TryGet<int>()); });
    EXPECT_FALSE(bus.Get("Fill").has_value());
    bus.Set("Fill", 1);
    bus.Set("Fill", 2);
    // Both values arrive although storage keeps only the second: Set notifies on each call.
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    ASSERT_TRUE(bus.Get("Fill").has_value());
    EXPECT_EQ(*bus.Get("Fill"), EventValue(2));
    bus.Reset();
    EXPECT_FALSE(bus.Get("Fill").has_value());
}

TEST_F(EventBusTest, SubscribeDuringRaiseWaitsForTheNextRaise) {
    int late = 0, early = 0;
    bus.Subscribe("Go", [&](const EventValue&) {
        // early++ yields 0 on the first call alone, so one late handler is added, not one per
        // raise.
        if (early++ == 0) bus.Subscribe("Go", [&](const EventValue&) { ++late; });
    });
    bus.Raise("Go");
    EXPECT_EQ(late, 0);
    bus.Raise("Go");
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);
}

TEST_F(EventBusTest, UnsubscribeDuringRaiseSkipsHandlersNotYetCalled) {
    std::vector<std::string> calls;
    EventBus::SubscriptionId self = 0, later = 0;
    // self is captured by reference because Subscribe returns the id only after the lambda has
    // been built; by the time Raise runs, both ids are filled in.
    self = bus.Subscribe("Go", [&](const EventValue&) {
        calls.push_back("self");
        bus.Unsubscribe(self);   // the running handler removes itself...
        bus.Unsubscribe(later);  // ...and one whose turn has not come
    });
    bus.Subscribe("Go", [&](const EventValue&) { calls.push_back("kept"); });
    bus.Subscribe("Go", nullptr);  // an empty handler is skipped, not a crash
    later = bus.Subscribe("Go", [&](const EventValue&) { calls.push_back("later"); });
    bus.Raise("Go");
    bus.Raise("Go");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept", "kept"}));
    EXPECT_FALSE(bus.Unsubscribe(self));
    // The two left are kept and the null handler, which still counts as a subscriber though it is
    // passed over.
    EXPECT_EQ(bus.SubscriberCount("Go"), 2u);
}

TEST_F(EventBusTest, ResetInsideAHandlerIsSafeAndStopsTheRest) {
    int after = 0;
    // Reset is called from a lambda that the bus itself holds, so the raise has to survive losing
    // the list it is working through.
    bus.Subscribe("Go", [&](const EventValue&) { bus.Reset(); });
    bus.Subscribe("Go", [&](const EventValue&) { ++after; });
    bus.Raise("Go");
    EXPECT_EQ(after, 0);
    EXPECT_EQ(bus.SubscriberCount("Go"), 0u);
}

TEST_F(EventBusTest, IdsAreNotReusedAfterReset) {
    auto& shared = EventBus::Instance();
    auto old = shared.Subscribe("A", [](const EventValue&) {});
    shared.Reset();
    int calls = 0;
    auto fresh = shared.Subscribe("A", [&](const EventValue&) { ++calls; });
    EXPECT_NE(old, fresh);
    EXPECT_FALSE(shared.Unsubscribe(old));  // a stale id must not remove the new handler
    shared.Raise("A");
    EXPECT_EQ(calls, 1);
}

TEST_F(EventBusTest, HandlersRaisingEachOtherInALoopStopWithOneError) {
    int calls = 0;
    bus.Subscribe("Ping", [&](const EventValue&) {
        ++calls;
        bus.Raise("Pong");
    });
    bus.Subscribe("Pong", [&](const EventValue&) { bus.Raise("Ping"); });
    engine::ScopedLogCapture log;
    bus.Raise("Ping");
    // More than one call proves that nested raises do run before the limit cuts in; the exact
    // depth is left open.
    EXPECT_GT(calls, 1);
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_EQ(log.sink().lines[0].first, engine::LogLevel::Error);
    bus.Raise("Pong");  // the bus still works afterwards
    // Starting from Pong enters the same loop again, so one further error joins the first.
    EXPECT_EQ(log.sink().lines.size(), 2u);
}

}  // namespace
