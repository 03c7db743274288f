// Button: click to event.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(*gameObject()); }

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
