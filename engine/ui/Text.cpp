// Text: measuring and drawing a UI label.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIFont.h"

namespace engine {

Vector2 Text::preferredSize() const {
    Font* font = UIFont::For(gameObject() ? gameObject()->world() : nullptr);
    if (!font || text.empty() || fontSize <= 0) return {};
    return font->Measure(text, fontSize);
}

void Text::Draw(UISystem& /*ui*/, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) {
    Color c = color;
    c.a *= alpha;
    if (c.a <= 0 || text.empty() || fontSize <= 0) return;
    // The anchor point of the block inside the rect; the renderer places the block around it.
    float fx = 0.5f * float(AnchorColumn(alignment)), fy = 1.0f - 0.5f * float(AnchorRow(alignment));
    Vector2 at{pixels.x + pixels.width * fx, pixels.y + pixels.height * fy};
    float size = fontSize * pixelScale;
    const float outline = outlineColor.a > 0 ? outlineWidth * pixelScale : 0;
    if (shrinkToFit) {
        const float room = pixels.width - 2 * std::max(outline, 0.0f);
        const float need = renderer.MeasureText(text, size).x;
        if (need > room && room > 0) size *= room / need;
    }
    if ((shadowOffset.x != 0 || shadowOffset.y != 0) && shadowColor.a > 0) {
        Color s = shadowColor;
        s.a *= c.a;
        renderer.DrawText(text, at + shadowOffset * pixelScale, size, s, alignment);
    }
    // Eight copies around the text: at a couple of pixels wide no gap shows between them.
    if (float w = outline; w > 0) {
        Color o = outlineColor;
        o.a *= c.a;  // a label fading out takes its outline with it
        static const Vector2 kAround[8] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                           {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
        for (const Vector2& d : kAround) renderer.DrawText(text, at + d * w, size, o, alignment);
    }
    renderer.DrawText(text, at, size, c, alignment);
}

}  // namespace engine
