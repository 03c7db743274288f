// CanvasGroup: fades and gates a whole UI subtree. Its alpha multiplies the alpha of every graphic
// below it (nested groups multiply); interactable false makes the buttons and sliders below ignore
// input; blocksRaycasts false lets the pointer pass through the subtree to whatever lies beneath.
// ignoreParentGroups stops the walk up at this group.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;  // read as clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alphas on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool BlocksRaycasts(const GameObject& go);

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field(CUFF_MEMBER(CanvasGroup, alpha))
            .Field(CUFF_MEMBER(CanvasGroup, interactable))
            .Field(CUFF_MEMBER(CanvasGroup, blocksRaycasts))
            .Field(CUFF_MEMBER(CanvasGroup, ignoreParentGroups));
    }
};

}  // namespace engine
