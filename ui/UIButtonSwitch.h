// UIButtonSwitch: a UIButton with an on/off state that flips on every press.
//
// On press: the button's press feedback (haptic, sound, PointerDown), then State = !state, then,
// when eventName is set, the new state is stored on the bus under eventName and eventName is
// emitted. The click emits eventName again, like any button: a tap emits it twice.
// Writing State raises On or Off every time, also when the value does not change.
#pragma once

#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "ui/UIButton.h"

namespace cuff {

class UIButtonSwitch : public UIButton {
public:
    engine::Event On;
    engine::Event Off;
    bool state = false;  // read through State(); every switch starts off unless authored otherwise

    bool State() const { return state; }
    // Stores v, raises On if the state is on, then Off if it is off by then (an On listener that
    // switches the state off gets its Off too).
    void State(bool v);

    void OnPointerDown(const engine::PointerEventData& e) override;

    static void Reflect(engine::TypeBuilder<UIButtonSwitch>& t);
};

}  // namespace cuff
