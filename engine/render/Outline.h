// Outline: a highlight silhouette around the meshes of its object and all its descendants, drawn
// while the component is enabled (an inverted hull pushed out by `outlineWidth` pixels).
#pragma once

#include "engine/core/Color.h"
#include "engine/io/Reflection.h"
#include "engine/render/Renderable.h"

namespace engine {

class Outline : public Renderable {
public:
    Color outlineColor = Color(1.0f, 0.85f, 0.1f, 1.0f);
    float outlineWidth = 4.0f;  // pixels

    void Draw(Renderer& renderer, const RenderView& view) override;

    static void Reflect(TypeBuilder<Outline>& t) {
        t.Field(CUFF_MEMBER(Outline, outlineColor)).Field(CUFF_MEMBER(Outline, outlineWidth));
    }
};

}  // namespace engine
