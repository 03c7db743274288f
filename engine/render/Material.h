// Material: a shared look for mesh renderers, loaded by name from assets/resources/materials/
// ({"type": "Material", "color": [r, g, b, a], "mode": "Lit", ...}). Renderers reference it; a
// renderer's property block overrides it for that renderer alone.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/io/Reflection.h"
#include "engine/render/MaterialParams.h"

namespace engine {

class Renderer;

CUFF_ENUM(MaterialMode, Lit, Unlit, Transparent, TransparentUnlit, Additive)

class Material : public Asset {
public:
    Color color = Color::white();
    Color emission = Color::black();
    std::string texture;  // resource path of an image under resources/ ("textures/grid.png"), optional
    MaterialMode mode = MaterialMode::Lit;
    bool doubleSided = false;

    // What the renderer draws with; the texture is loaded on first use with each renderer.
    MaterialParams Params(Renderer& renderer);
    // A renderer came or went: textures are loaded again with the next one.
    static void ForgetTextures() { ++epoch_; }

    static void Reflect(TypeBuilder<Material>& t) {
        t.Field(CUFF_MEMBER(Material, color))
            .Field(CUFF_MEMBER(Material, emission))
            .Field(CUFF_MEMBER(Material, texture))
            .Field(CUFF_MEMBER(Material, mode))
            .Field(CUFF_MEMBER(Material, doubleSided));
    }

private:
    static inline uint64_t epoch_ = 1;
    uint64_t loadedEpoch_ = 0;
    std::string loadedPath_;
    int textureId_ = 0;
};

}  // namespace engine
