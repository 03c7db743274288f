// The gallery's drivers: a Metronome raises its steps in turn on its clock and at once on a click
// on its stand, onStart once; a ComponentSwitch turns the component it names on and off and warns
// when the name matches nothing.
#include "DemoRig.h"
#include "demo/ComponentSwitch.h"
#include "demo/Metronome.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

using namespace engine;
using cuff::ComponentSwitch;
using cuff::Metronome;

namespace {

// A stand at the origin carries the metronome and a figure off to the side receives its calls, so
// the tests watch the figure's animator to learn which step ran. The calls are wired in the scene
// by object, component and method name. SetUp loads the scene and fetches the pointers, and the
// tests then move time on in small runs that stop between the expected beats.
struct Drivers : test::DemoRig {
    Animator* animator = nullptr;
    Metronome* metronome = nullptr;
    void SetUp() override {
        DemoRig::SetUp();
        Load(CameraAt("[0, 3, -6]", "[20, 0, 0]") + R"(,
            {"name": "Stand", "components": [{"type": "BoxCollider"},
                {"type": "Metronome", "firstStepAt": 0.1, "interval": 0.5,
                 "onStart": [{"target": "Figure", "component": "ComponentSwitch", "method": "Disable"}],
                 "steps": [[{"target": "Figure", "component": "AnimatorBool", "method": "On"}],
                           [{"target": "Figure", "component": "AnimatorBool", "method": "Off"}]]}]},
            {"name": "Figure", "position": [4, 0, 0], "components": [{"type": "Animator"},
                {"type": "AnimatorBool", "animator": "Figure", "parameter": "isMove"},
                {"type": "ComponentSwitch", "component": "Animator"}]})");
        animator = Get<Animator>("Figure");
        metronome = Get<Metronome>("Stand");
    }
    // Reads the parameter that the On and Off steps write. It can be read even though onStart has
    // disabled the animator.
    bool moving() const { return animator->GetBool("isMove"); }
};

TEST_F(Drivers, StepsComeInTurnOnTheClockAndAtOnceOnAClick) {
    EXPECT_FALSE(animator->enabled()) << "onStart ran before the first frame, before the switch's own Start";
    // Steps are due at 0.1, 0.6 and 1.1 s, and the runs stop about 0.05 s to one side of them, so
    // rounding in the frame count cannot move a beat across a check.
    Run(0.05f);
    EXPECT_EQ(metronome->beats(), 0);
    Run(0.1f);  // 0.15 s
    EXPECT_EQ(metronome->beats(), 1);
    EXPECT_TRUE(moving());
    Run(0.5f);  // 0.65 s
    EXPECT_FALSE(moving());
    Run(0.5f);  // 1.15 s: round again
    EXPECT_TRUE(moving());
    EXPECT_EQ(metronome->beats(), 3);

    Input::SetPointer(true, OnScreen({0, 0, 0}));
    world.Frame(kFrame);
    Input::SetPointer(false);
    EXPECT_EQ(metronome->beats(), 4) << "a click steps at once";
    EXPECT_FALSE(moving());
    // 0.4 s after the click falls short of the 0.5 s interval, and 0.55 s is past it.
    Run(0.4f);
    EXPECT_EQ(metronome->beats(), 4) << "the interval counts from the click";
    Run(0.15f);
    EXPECT_EQ(metronome->beats(), 5);
}

TEST_F(Drivers, ASwitchTogglesItsComponentAndAnUnknownNameIsAWarning) {
    auto* sw = Get<ComponentSwitch>("Figure");
    ASSERT_EQ(sw->Switched(), animator);
    // The animator starts out disabled by onStart, so the first toggle turns it on.
    sw->Toggle();
    EXPECT_TRUE(animator->enabled());
    sw->Enable();
    EXPECT_TRUE(animator->enabled());
    sw->Disable();
    EXPECT_FALSE(animator->enabled());

    ScopedLogCapture log;
    GameObject* other = world.CreateGameObject("Other");
    auto* lost = other->AddComponent<ComponentSwitch>();
    // Target and component are set before the frame that starts the switch, because the lookup and
    // its warning happen then.
    lost->target = world.Find("Figure");
    lost->component = "Player";
    world.Frame(kFrame);
    EXPECT_TRUE(log.sink().Contains("ComponentSwitch on 'Other': no Player on 'Figure'"));
    lost->Enable();  // nothing to switch, nothing happens
    EXPECT_FALSE(animator->enabled());
}

}  // namespace
