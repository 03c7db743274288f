// UIClickCircleArea: a screen-covering element that shows its circle where it is pressed, with a
// haptic pulse. The circle should be a child of the area: it is placed at the press in the area's
// own space (relative to the area's pivot), for a canvas drawn over the screen without a camera.
#pragma once

#include "audio/HapticKind.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIClickCircle.h"

namespace cuff {

class UIClickCircleArea : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<UIClickCircle> clickCircle;
    HapticKind hapticType = HapticKind::Selection;     // unlike the buttons, a pulse by default
    engine::Ref<engine::RectTransform> rectTransform;  // own rect, taken at creation

    // Place the circle, Show it, pulse.
    void OnPointerDown(const engine::PointerEventData& e) override;
    // The area lies over the game: a press on it is the game's press too.
    bool PassesPressThrough() const override { return true; }

    static void Reflect(engine::TypeBuilder<UIClickCircleArea>& t);

protected:
    void Awake() override;
};

}  // namespace cuff
