// LayoutRebuilder: rebuild on request.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Rebuilds at once the enabled horizontal layout groups on the rect's own object, not on its
// children; a null or dead rect is ignored.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->IsAlive()) return;
    for (HorizontalLayoutGroup* g : rect->gameObject()->GetComponents<HorizontalLayoutGroup>())
        if (g->enabled()) g->Rebuild();
}

}  // namespace engine
