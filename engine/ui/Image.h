// Image: a coloured rectangle, optionally showing a sprite, optionally filled only in part
// (progress bars, radial timers). The fill amount is always within 0..1, however it was set.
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

    float fillAmount() const;
    void fillAmount(float v);

    void Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) override;

    // For a Radial360 fill: is the point at normalised position (u, v) of the rect (0..1 each) inside?
    bool RadialCovers(float u, float v) const;

    static void Reflect(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
