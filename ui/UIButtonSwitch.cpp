// UIButtonSwitch: the press that flips the state, and the state's events.
#include "ui/UIButtonSwitch.h"

#include "engine/services/EventBus.h"

using namespace engine;

namespace cuff {

void UIButtonSwitch::State(bool v) {
    state = v;
    if (state) On.Invoke();
    // Read again: an On listener may have switched it off.
    if (!state) Off.Invoke();
}

void UIButtonSwitch::OnPointerDown(const PointerEventData&) {
    PressFeedback();
    State(!state);
    if (!eventName.empty()) EventBus::Instance().Set(eventName, EventValue(state));
}

void UIButtonSwitch::Reflect(TypeBuilder<UIButtonSwitch>& t) {
    t.Field(CUFF_MEMBER(UIButtonSwitch, On))
        .Field(CUFF_MEMBER(UIButtonSwitch, Off))
        .Field(CUFF_MEMBER(UIButtonSwitch, state))
        .Method("State", static_cast<void (UIButtonSwitch::*)(bool)>(&UIButtonSwitch::State));
}

}  // namespace cuff
