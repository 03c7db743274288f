// UIClickCircleArea: press position to the circle's place, then feedback.
#include "ui/UIClickCircleArea.h"

#include "audio/HapticManager.h"

using namespace engine;

namespace cuff {

void UIClickCircleArea::Awake() { rectTransform = GetComponent<RectTransform>(); }

void UIClickCircleArea::OnPointerDown(const PointerEventData& e) {
    UIClickCircle* circle = clickCircle.get();
    RectTransform* rect = rectTransform.get();
    Vector2 local;
    // A point that cannot be converted (no canvas, a zero scale) leaves the circle where it was
    // rather than throwing it to the area's centre.
    if (circle && rect && rect->ScreenPointToLocalPoint(e.position, local))
        circle->transform().localPosition(Vector3(local.x, local.y, 0));
    if (circle) circle->Show();
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Trigger(hapticType);
}

void UIClickCircleArea::Reflect(TypeBuilder<UIClickCircleArea>& t) {
    t.Field(CUFF_MEMBER(UIClickCircleArea, clickCircle))
        .Field(CUFF_MEMBER(UIClickCircleArea, hapticType));
}

}  // namespace cuff
