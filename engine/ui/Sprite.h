// Sprite: a region of a texture drawn by an Image. Data files name the texture by resource path
// (e.g. "ui/bar.png", under assets/resources); code may instead hand in a texture id it made.
#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/io/Reflection.h"

namespace engine {

struct Sprite {
    std::string texture;  // resource path; empty with textureId 0 means no sprite
    Rect uv{0, 0, 1, 1};  // texture space, (0,0) = first (bottom) row
    int textureId = 0;    // a renderer texture; wins over `texture` when > 0

    bool empty() const { return textureId <= 0 && texture.empty(); }
    static void Reflect(TypeBuilder<Sprite>& t) {
        t.Field("texture", &Sprite::texture).Field("uv", &Sprite::uv);
    }
};

}  // namespace engine
