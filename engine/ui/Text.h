// Text: a UI label. UTF-8 text drawn in the element's rect at an alignment, in the default font
// (Latin, falling back to CJK glyphs when a CJK font is installed). '\n' breaks lines; text is not
// wrapped. fontSize is the em size in canvas units. An outline (the text drawn around itself in
// outlineColor) and a drop shadow make a label read on any background, sky or track.
#pragma once

#include <string>

#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchorNames.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float outlineWidth = 0;  // canvas units; 0: none
    Color outlineColor = Color::black();
    Vector2 shadowOffset{0, 0};  // canvas units, +y up; zero: none
    Color shadowColor{0, 0, 0, 0.5f};
    // A label wider than its rect is drawn smaller, to fit (a counter's growing number stays in
    // its pill); one that fits keeps fontSize.
    bool shrinkToFit = false;

    // Size the text needs, in canvas units (zero without a font).
    Vector2 preferredSize() const;
    float preferredWidth() const { return preferredSize().x; }
    float preferredHeight() const { return preferredSize().y; }

    void Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) override;

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field(CUFF_MEMBER(Text, text))
            .Field(CUFF_MEMBER(Text, fontSize))
            .Field(CUFF_MEMBER(Text, alignment))
            .Field(CUFF_MEMBER(Text, outlineWidth))
            .Field(CUFF_MEMBER(Text, outlineColor))
            .Field(CUFF_MEMBER(Text, shadowOffset))
            .Field(CUFF_MEMBER(Text, shadowColor))
            .Field(CUFF_MEMBER(Text, shrinkToFit));
    }
};

}  // namespace engine
