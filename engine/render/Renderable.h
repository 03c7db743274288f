// Renderable: the base of every component that draws something in the 3D scene (mesh renderers,
// particles, trails, lines, sprites, ropes, world-space labels). The render system asks each
// enabled renderable on an active object to draw itself once per camera pass.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

namespace engine {

class Renderer;

// One camera pass, as renderables see it.
struct RenderView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Rect viewport;   // pixels
    float time = 0;  // scaled seconds, for animated effects
};

class Renderable : public Component {
public:
    virtual void Draw(Renderer& renderer, const RenderView& view) = 0;

protected:
    // Keeps the world's list of renderables current; subclasses use the hooks below instead.
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRenderableEnable() {}
    virtual void OnRenderableDisable() {}
};

// The world's renderables in the order they were enabled (a WorldSystem so it dies with the world).
class RenderList final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    static RenderList& Of(World& world);
    static RenderList& Get();  // the current world's
    const std::vector<Renderable*>& items() const { return items_; }
    void Add(Renderable* r);
    void Remove(Renderable* r);

private:
    std::vector<Renderable*> items_;
};

}  // namespace engine
