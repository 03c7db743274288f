// Sprite: which picture a SpriteRenderer shows — a region of an image resource, or (with no
// texture) a flat quad in the renderer's colour.
#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/io/Reflection.h"

namespace engine {

// Shared by SpriteRenderer (3D) and the UI's Image.
struct Sprite {
    // Image file below assets/resources, extension included ("sprites/cuff.png"); empty: none.
    std::string texture;
    // The part of the image shown, in 0..1 from its bottom-left corner.
    Rect region = Rect(0, 0, 1, 1);
    // A renderer texture made by code; wins over `texture` when > 0 (not in data files).
    int textureId = 0;

    bool empty() const { return textureId <= 0 && texture.empty(); }
    bool operator==(const Sprite&) const = default;
    static void Reflect(TypeBuilder<Sprite>& t) {
        t.Field(CUFF_MEMBER(Sprite, texture)).Field(CUFF_MEMBER(Sprite, region));
    }
};

}  // namespace engine
