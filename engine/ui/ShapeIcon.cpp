// ShapeIcon: painting on first use of a size, then one quad.
#include "engine/ui/ShapeIcon.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

int ShapeIcon::PaintSize(float pixels) {
    int p = int(std::ceil(pixels / 16.0f)) * 16;
    return p < 16 ? 16 : (p > 1024 ? 1024 : p);
}

void ShapeIcon::Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha,
                     float /*pixelScale*/) {
    Color c = color;
    c.a *= alpha;
    if (c.a <= 0 || pixels.width < 1 || pixels.height < 1 || shapes.empty()) return;
    int w = PaintSize(pixels.width), h = PaintSize(pixels.height);
    int texture = ui.PaintedTexture(HashShapes(shapes), w, h, renderer,
                                    [this, w, h] { return RasterShapes(shapes, w, h); });
    // Rows were painted top first and uv (0, 0) is the first row: v runs down the image.
    renderer.Draw2DQuad(pixels, c, texture, Rect(0, 1, 1, -1));
}

}  // namespace engine
