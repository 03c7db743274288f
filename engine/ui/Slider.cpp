// Slider: value clamping, the fill / handle anchors and pointer input.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Keeps a clamped value and mirrors it in the anchors of the fill and handle. Pointer input goes
// through SetFromPointer to normalizedValue(t) and on to value(v), which stores the value, moves
// the anchors and then raises the event. The one stored number is value_, and it is read through
// Clamped, so changed limits take effect at the next read.
void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field(CUFF_MEMBER(Slider, fillRect))
        .Field(CUFF_MEMBER(Slider, handleRect))
        .Field(CUFF_MEMBER(Slider, direction))
        .Field(CUFF_MEMBER(Slider, minValue))
        .Field(CUFF_MEMBER(Slider, maxValue))
        .Field(CUFF_MEMBER(Slider, wholeNumbers))
        .Field(CUFF_MEMBER(Slider, interactable))
        .Field("value", &Slider::value_)
        .Field(CUFF_MEMBER(Slider, onValueChanged));
    // The cast picks the setter, since value also names the getter.
    t.Method("SetValue", static_cast<void (Slider::*)(float)>(&Slider::value));
}

float Slider::Clamped(float v) const {
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    // A stored NaN would differ even from itself, so every write would raise the event.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// Data files and min/max edits can leave the stored value outside; reading never shows that.
float Slider::value() const { return Clamped(value_); }

void Slider::value(float v) {
    // Compares with the clamped reading, not the raw field: with value_ 5 and limits 0 to 1,
    // writing 1 stores 1 but raises nothing. The anchors are updated first, so listeners find them
    // in step with the value.
    float before = value();
    value_ = Clamped(v);
    UpdateVisuals();
    if (value_ != before) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

// With limits 10 and 20, t = 0.25 writes 12.5, or 13 when wholeNumbers is set.
void Slider::normalizedValue(float t) { value(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At n = 0.3 the fill covers 0 to 0.3 along the axis, or 0.7 to 1 when reversed. The
        // anchors are written only if they differ, as each layout pass runs this.
        if (reversed)
            lo[axis] = 1 - n;
        else
            hi[axis] = n;
        if (fill->anchorMin() != lo) fill->anchorMin(lo);
        if (fill->anchorMax() != hi) fill->anchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        if (handle->anchorMin() != lo) handle->anchorMin(lo);
        if (handle->anchorMax() != hi) handle->anchorMax(hi);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!interactable || !CanvasGroup::AllowsInteraction(*gameObject())) return;
    // The value runs along the fill's (or the handle's) parent area, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area)
        if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    Vector2 local;
    if (!area || !area->ScreenPointToLocalPoint(screen, local)) return;
    Rect r = area->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // For an area starting at x = -100 and 200 wide, local.x = 50 gives 0.75, or 0.25 from right
    // to left. A pointer beyond the area is clamped later by normalizedValue.
    float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    normalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
