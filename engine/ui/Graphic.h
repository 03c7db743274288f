// Graphic: the base of everything a canvas draws (images, labels): a colour, whether it is a
// raycast target, and how to draw itself into a rectangle of screen pixels.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/io/Reflection.h"

namespace engine {

class Renderer;
class RectTransform;
class UISystem;

class Graphic : public Component {
public:
    Color color = Color::white();
    // Takes part in pointer hit-testing (the top-most such graphic under the pointer wins).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // pixels: the element's rect on screen; alpha: the canvas groups' product (times color.a is
    // the graphic's own business); pixelScale: screen pixels per canvas unit.
    virtual void Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha,
                      float pixelScale) = 0;

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field(CUFF_MEMBER(Graphic, color)).Field(CUFF_MEMBER(Graphic, raycastTarget));
    }
};

}  // namespace engine
