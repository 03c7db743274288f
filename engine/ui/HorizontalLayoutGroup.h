// HorizontalLayoutGroup: lines up the active child elements left to right inside the padded rect,
// `spacing` apart, the row placed by childAlignment. Children keep their sizes (times their scale
// where childScaleWidth / childScaleHeight say so); their anchors become the top-left corner and
// their anchored positions are written. Every layout pass rebuilds it; Rebuild() does it at once
// (after a child's scale or size was changed mid-frame, say).
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchorNames.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    void Rebuild();

    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
        t.Field(CUFF_MEMBER(HorizontalLayoutGroup, padding))
            .Field(CUFF_MEMBER(HorizontalLayoutGroup, spacing))
            .Field(CUFF_MEMBER(HorizontalLayoutGroup, childAlignment))
            .Field(CUFF_MEMBER(HorizontalLayoutGroup, childScaleWidth))
            .Field(CUFF_MEMBER(HorizontalLayoutGroup, childScaleHeight))
            .Field(CUFF_MEMBER(HorizontalLayoutGroup, reverseArrangement));
        t.Method(CUFF_MEMBER(HorizontalLayoutGroup, Rebuild));
    }
};

}  // namespace engine
