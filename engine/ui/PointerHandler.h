// PointerHandler: the interface a UI component implements to receive pointer events. The event
// system hands an event to every enabled handler on the first object, from the top-most raycast
// target up its parents, that has one.
#pragma once

#include "engine/render/Window.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    // On release over the element that took the press; e.clickCount counts quick repeats.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    // While held, on each pointer movement, to the element that took the press.
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    // Arrow keys while this element is selected (the last one pressed).
    virtual void OnMove(const PointerEventData& /*e*/) {}

    // A press on this element also counts as a press on the world behind the UI (an overlay that
    // only shows feedback); otherwise a press on UI never reaches the game's input.
    virtual bool PassesPressThrough() const { return false; }
    // A key that clicks this element, as long as nothing covers it (see UISystem::KeyPressed).
    virtual bool AnswersKey(Key /*key*/) const { return false; }
};

}  // namespace engine
