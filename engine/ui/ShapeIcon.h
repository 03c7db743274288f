// ShapeIcon: a UI icon drawn from vector shapes (ShapeRaster) in the element's rect: a pause sign,
// a gear, a coin. The shapes are painted into a texture once per size the icon is shown at (a few
// sizes while a pulse scales it) and shared by equal icons; each frame draws one quad in `color`
// (white shows the shapes' own colours; a grey tint darkens them, as a pressed button does).
#pragma once

#include <vector>

#include "engine/io/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ShapeRaster.h"

namespace engine {

class ShapeIcon : public Graphic {
public:
    std::vector<ShapePrimitive> shapes;

    void Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) override;

    // The painted size for a rect of this many pixels: sizes step by 16 pixels, so a pulse that
    // scales the icon paints it only a few times.
    static int PaintSize(float pixels);

    static void Reflect(TypeBuilder<ShapeIcon>& t) { t.Field(CUFF_MEMBER(ShapeIcon, shapes)); }
};

}  // namespace engine
