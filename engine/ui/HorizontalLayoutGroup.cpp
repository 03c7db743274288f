// HorizontalLayoutGroup: placing the children in a row.
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Rebuild() {
    RectTransform* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    struct Slot {
        RectTransform* rt;
        Vector2 size;  // unscaled
        float w, h;    // the space it takes in the row
    };
    std::vector<Slot> slots;
    for (Transform* child : transform().children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->isDestroying()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        Vector2 size = rt->rect().size();
        Vector3 s = child->localScale();
        slots.push_back(
            {rt, size, size.x * (childScaleWidth ? s.x : 1.0f), size.y * (childScaleHeight ? s.y : 1.0f)});
    }
    if (reverseArrangement) std::reverse(slots.begin(), slots.end());
    if (slots.empty()) return;

    Rect r = self->rect();
    Rect inner(r.x + padding.left, r.y + padding.bottom, r.width - padding.horizontal(),
               r.height - padding.vertical());
    float total = spacing * float(slots.size() - 1);
    for (const Slot& s : slots) total += s.w;
    float column = 0.5f * float(AnchorColumn(childAlignment)), row = 0.5f * float(AnchorRow(childAlignment));
    float x = inner.x + (inner.width - total) * column;
    for (const Slot& s : slots) {
        float top = inner.yMax() - (inner.height - s.h) * row;
        Vector2 p = s.rt->pivot();
        Vector2 pivotAt{x + p.x * s.w, top - s.h + p.y * s.h};
        // Top-left anchors, the size kept as it was (a stretched child keeps its current size).
        if (s.rt->anchorMin() != Vector2(0, 1) || s.rt->anchorMax() != Vector2(0, 1)) {
            s.rt->anchorMin({0, 1});
            s.rt->anchorMax({0, 1});
            s.rt->sizeDelta(s.size);
        }
        // Anchor reference of a top-left anchored child: the parent's top-left corner.
        s.rt->anchoredPosition(pivotAt - Vector2(r.xMin(), r.yMax()));
        x += s.w + spacing;
    }
}

}  // namespace engine
