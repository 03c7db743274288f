// MaterialParams: how a mesh is shaded, plus the per-draw overrides (property-block style) that let
// many objects share one material yet flash, fade or tint individually.
#pragma once

#include <optional>

#include "engine/core/Color.h"

namespace engine {

struct MaterialParams {
    enum Mode {
        Lit,               // directional + ambient + point lights, a little specular
        Unlit,             // colour as given (UI-like props, skies)
        Transparent,       // lit, alpha blended, drawn after opaque, back to front
        TransparentUnlit,  // unlit, alpha blended
        Additive,          // unlit glow, adds colour * alpha
    };
    Color color = Color::white();
    Color emission = Color::black();  // added after lighting; > 1 blooms when post-processing is on
    int textureId = 0;                // 0 = none (white)
    Mode mode = Lit;
    bool doubleSided = false;

    bool IsTransparent() const { return mode == Transparent || mode == TransparentUnlit || mode == Additive; }
};

class MaterialPropertyBlock {
public:
    void SetColor(Color c) { color = c; }
    void SetEmission(Color c) { emission = c; }
    // Replaces the colour's alpha (takes effect for the transparent modes).
    void SetAlpha(float a) { alpha = a; }
    void Clear() { *this = MaterialPropertyBlock(); }
    bool IsEmpty() const { return !color && !emission && !alpha; }

    Color ResolveColor(const MaterialParams& m) const {
        Color c = color.value_or(m.color);
        if (alpha) c.a = *alpha;
        return c;
    }
    Color ResolveEmission(const MaterialParams& m) const { return emission.value_or(m.emission); }

private:
    std::optional<Color> color;
    std::optional<Color> emission;
    std::optional<float> alpha;
};

}  // namespace engine
