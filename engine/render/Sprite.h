// Sprite: which picture a SpriteRenderer shows — a region of an image resource, or (with no
// texture) a flat quad in the renderer's colour.
#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/io/Reflection.h"

namespace engine {

struct Sprite {
    // Image file below assets/resources, extension included ("sprites/cuff.png"); empty: none.
    std::string texture;
    // The part of the image shown, in 0..1 from its bottom-left corner.
    Rect region = Rect(0, 0, 1, 1);

    bool operator==(const Sprite&) const = default;
    static void Reflect(TypeBuilder<Sprite>& t) {
        t.Field("texture", &Sprite::texture).Field("region", &Sprite::region);
    }
};

}  // namespace engine
