// Image: a coloured rectangle, optionally showing a sprite, optionally filled only in part
// (progress bars, radial timers). The fill amount is always within 0..1, however it was set.
// With a corner radius it is a rounded panel instead (flat colour, no sprite), optionally with a
// border; a horizontal or vertical fill then keeps its rounded ends.
#pragma once

#include "engine/io/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

CUFF_ENUM(ImageType, Simple, Filled)
// Horizontal: origin 0 = left, 1 = right. Vertical: 0 = bottom, 1 = top.
// Radial360: origin 0 = bottom, 1 = right, 2 = top, 3 = left; sweeps clockwise unless told not to.
CUFF_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Canvas units; 0 keeps square corners. Clamped to half the shorter side.
    float cornerRadius = 0;
    // A border of this width (canvas units) in borderColor, inside the rect; rounded panels only.
    float borderWidth = 0;
    Color borderColor = Color::black();

    float fillAmount() const;
    void fillAmount(float v);

    void Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) override;

    // For a Radial360 fill: is the point at normalised position (u, v) of the rect (0..1 each) inside?
    bool RadialCovers(float u, float v) const;

    static void Reflect(TypeBuilder<Image>& t);

private:
    void DrawRounded(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale);
    float fillAmount_ = 1;
};

}  // namespace engine
