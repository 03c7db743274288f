// Button: raises onClick when clicked, while it is interactable and no canvas group above forbids
// interaction. Game widgets with richer reactions implement PointerHandler themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Event onClick;

    bool IsInteractable() const;
    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Button>& t) {
        t.Field(CUFF_MEMBER(Button, interactable)).Field(CUFF_MEMBER(Button, onClick));
    }
};

}  // namespace engine
