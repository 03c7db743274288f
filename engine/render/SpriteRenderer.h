// SpriteRenderer: a flat picture in the scene, `size` metres across on the object's XY plane
// (facing -z), or always facing the camera when `billboard` is set. Alpha blended, unlit, seen
// from both sides.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderable {
public:
    Sprite sprite;
    Color color = Color::white();
    Vector2 size = Vector2(1, 1);
    bool billboard = false;

    // Where the quad is drawn for a camera looking along cameraForward.
    Matrix4x4 ModelMatrix(const Vector3& cameraForward) const;

    void Draw(Renderer& renderer, const RenderView& view) override;
    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace engine
