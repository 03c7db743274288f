// Slider: a value between minValue and maxValue (always kept within them), shown by a fill rect
// and a handle rect whose anchors follow the value. Pressing or dragging on the slider sets the
// value from the pointer when it is interactable (and no canvas group above forbids it).
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CUFF_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Component, public PointerHandler {
public:
    Ref<RectTransform> fillRect;    // stretched from the start to the value inside its parent
    Ref<RectTransform> handleRect;  // placed at the value inside its parent
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Event onValueChanged;  // raised when a write changes the value

    float value() const;
    void value(float v);
    // 0..1 between minValue and maxValue (0 when they are equal).
    float normalizedValue() const;
    void normalizedValue(float t);
    // Writes the fill and handle anchors from the value (also run by every layout pass).
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Slider>& t);

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamped(float v) const;
    void SetFromPointer(Vector2 screen);
    float value_ = 0;
};

}  // namespace engine
