// PointerHandler: the interface a UI component implements to receive pointer events. The event
// system hands an event to every enabled handler on the first object, from the top-most raycast
// target up its parents, that has one.
#pragma once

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
};

}  // namespace engine
