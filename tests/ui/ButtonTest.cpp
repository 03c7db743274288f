// Buttons and switches driven through the UI system: the order of their reactions, click counts,
// bus emissions, and the switch's state events and stored value.
#include <gtest/gtest.h>

#include "WidgetRig.h"
#include "ui/UIButton.h"
#include "ui/UIButtonSwitch.h"

using namespace engine;
using cuff::HapticKind;
using cuff::UIButton;
using cuff::UIButtonSwitch;
using uitest::Log;
using uitest::WidgetRig;

namespace {

// All listeners append to the one r.log, so the order of its entries is the order in which the
// events were raised. PointerDown has a listener of its own that notes how many haptics had been
// given by then, which lets the log show the pulse coming before the event. The listener refers to
// r, so the rig must outlive the button's events.
void RecordAll(WidgetRig& r, UIButton& b) {
    r.Record(b.PointerEnter, "enter");
    r.Record(b.PointerExit, "exit");
    r.Record(b.PointerUp, "up");
    r.Record(b.PointerClick, "click");
    r.Record(b.PointerClickDouble, "double");
    r.Record(b.PointerMove, "move");
    b.PointerDown.AddListener(
        [&r] { r.log.push_back("down after " + std::to_string(r.HapticCount()) + " haptic"); });
}

}  // namespace

TEST(UIButton, PressGivesHapticThenSoundThenPointerDownAndClickEmitsAfterPointerClick) {
    WidgetRig r;
    auto* b = r.Widget<UIButton>("Button");
    b->audioClick = r.audio.Sound(0.2f);
    b->hapticType = HapticKind::MediumImpact;
    b->eventName = "tapped";
    RecordAll(r, *b);
    r.RecordBus("tapped");

    r.ui->SetPointer(r.ScreenOf({0, 500}), false);  // hover elsewhere first, so enter comes from the tap
    r.Frame();
    r.Tap({0, 0});
    // SendMove names no receiver, so the button is made the selected object first.
    r.ui->SetSelected(b->gameObject());
    r.ui->SendMove(MoveDirection::Left);
    r.Frame();
    // Moving the pointer off the button produces the closing exit entry.
    r.ui->SetPointer(r.ScreenOf({0, 500}), false);
    r.Frame();

    Log expected = {
        "enter", "sound after 1 haptic", "down after 1 haptic", "up", "click", "bus tapped", "move", "exit"};
    EXPECT_EQ(r.log, expected);
    // The number is written out instead of cast from HapticKind::MediumImpact, so renumbering that
    // kind fails here.
    EXPECT_EQ(r.LastHaptic(), 5);
}

TEST(UIButton, QuickClicksRaiseDoubleOnlyOnTheSecond) {
    struct Case {
        const char* name;
        int taps;
        float pauseBetween;  // real seconds idle between taps
        std::string eventName;
        int clicks, doubles, emissions;
    };
    // A double uses up both of its clicks. In three quick taps the second raises it and the third
    // begins a new count, so there is one double and not two. Half a second of idling is enough to
    // keep two taps apart. A named button emits once per click, double or not.
    const Case cases[] = {
        {"single", 1, 0, "go", 1, 0, 1},
        {"double", 2, 0, "go", 2, 1, 2},
        {"triple: the third is a plain click", 3, 0, "go", 3, 1, 3},
        {"two slow clicks", 2, 0.5f, "go", 2, 0, 2},
        {"no event name: nothing on the bus", 2, 0, "", 2, 1, 0},
    };
    for (const Case& c : cases) {
        WidgetRig r;
        auto* b = r.Widget<UIButton>("Button");
        b->eventName = c.eventName;
        int clicks = 0, doubles = 0, emissions = 0;
        b->PointerClick.AddListener([&] { ++clicks; });
        b->PointerClickDouble.AddListener([&] { ++doubles; });
        EventBus::Instance().Subscribe("go", [&](const EventValue&) { ++emissions; });
        EventBus::Instance().Subscribe("", [&](const EventValue&) { ++emissions; });
        for (int i = 0; i < c.taps; ++i) {
            // The pause goes only between taps, never before the first.
            if (i > 0 && c.pauseBetween > 0) r.Frame(c.pauseBetween);
            r.Tap({0, 0});
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(doubles, c.doubles) << c.name;
        EXPECT_EQ(emissions, c.emissions) << c.name;
        EXPECT_EQ(r.HapticCount(), c.taps) << c.name << ": a pulse per press, of the default kind";
        EXPECT_EQ(r.LastHaptic(), static_cast<int>(HapticKind::None)) << c.name;
    }
}

// The press already flips the switch: On and the emission with the value come before up. Releasing
// it then makes an ordinary click, which emits the same name a second time without a value.
TEST(UIButtonSwitch, TapFlipsTheStateStoresItAndEmitsOnPressAndOnClick) {
    WidgetRig r;
    auto* s = r.Widget<UIButtonSwitch>("Switch");
    s->eventName = "sound";
    s->audioClick = r.audio.Sound(0.2f);
    RecordAll(r, *s);
    r.Record(s->On, "On");
    r.Record(s->Off, "Off");
    r.RecordBus("sound");

    r.Tap({0, 0});
    Log first = {
        "enter",    "sound after 1 haptic", "down after 1 haptic", "On", "bus sound=true", "up", "click",
        "bus sound"};
    EXPECT_EQ(r.log, first);
    EXPECT_TRUE(s->State());
    // Get can come back empty, so this is asserted before the next line dereferences it.
    ASSERT_TRUE(EventBus::Instance().Get("sound"));
    EXPECT_EQ(*EventBus::Instance().Get("sound"), EventValue(true));

    r.log.clear();
    s->audioClick = nullptr;  // no sound: the press goes on without one
    r.Frame(1);               // not a double click
    r.Tap({0, 0});
    // There is no enter this time because the pointer never left the switch. The haptic count goes
    // on from the first tap, so it reads 2.
    Log second = {"down after 2 haptic", "Off", "bus sound=false", "up", "click", "bus sound"};
    EXPECT_EQ(r.log, second);
    EXPECT_FALSE(s->State());
    EXPECT_EQ(*EventBus::Instance().Get("sound"), EventValue(false));
}

TEST(UIButtonSwitch, StateWritesRaiseOnOrOffEveryTime) {
    struct Case {
        const char* name;
        bool from, write;
        bool onListenerSwitchesOff;
        Log events;
        bool after;
    };
    // The last case nests two writes. State(true) raises On, whose listener calls State(false) and
    // so raises the first Off. The outer write then ends on a switch that is off and raises Off
    // again.
    const Case cases[] = {
        {"off to on", false, true, false, {"On"}, true},
        {"on to off", true, false, false, {"Off"}, false},
        {"off again", false, false, false, {"Off"}, false},
        {"on again", true, true, false, {"On"}, true},
        {"an On listener that switches off gets its Off too", false, true, true, {"On", "Off", "Off"}, false},
    };
    for (const Case& c : cases) {
        WidgetRig r;
        auto* s = r.Widget<UIButtonSwitch>("Switch");
        // Sets the field directly, which raises nothing, so the log holds only what the State()
        // call below causes.
        s->state = c.from;
        r.Record(s->On, "On");
        r.Record(s->Off, "Off");
        // Added after the recording listener, so On is logged before the nested write adds its
        // Off.
        if (c.onListenerSwitchesOff) s->On.AddListener([s] { s->State(false); });
        s->State(c.write);
        EXPECT_EQ(r.log, c.events) << c.name;
        EXPECT_EQ(s->State(), c.after) << c.name;
        EXPECT_EQ(r.HapticCount(), 0) << c.name << ": a write is not a press";
    }
}
