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

private:
    friend class RenderList;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t listSlot_ = kNotListed;  // where it stands in its world's RenderList
};

// The world's renderables in the order they were enabled (a WorldSystem so it dies with the world).
// Adding and removing cost the same however long the list is: a removal leaves a hole that the
// next look at the list closes, so switching off hundreds of parts at once stays linear.
class RenderList final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    static RenderList& Of(World& world);
    static RenderList& Get();  // the current world's
    const std::vector<Renderable*>& items() const {
        if (holes_) CloseHoles();
        return items_;
    }
    void Add(Renderable* r);
    void Remove(Renderable* r);

private:
    void CloseHoles() const;

    mutable std::vector<Renderable*> items_;
    mutable size_t holes_ = 0;
};

}  // namespace engine
