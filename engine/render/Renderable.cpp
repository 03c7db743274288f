// Registration of renderables with the world's list.
#include "engine/render/Renderable.h"

#include <algorithm>

namespace engine {

void Renderable::OnEnable() {
    RenderList::Of(world()).Add(this);
    OnRenderableEnable();
}

void Renderable::OnDisable() {
    RenderList::Of(world()).Remove(this);
    OnRenderableDisable();
}

RenderList& RenderList::Of(World& w) {
    if (auto* l = w.GetSystem<RenderList>()) return *l;
    return *w.AddSystem(std::make_unique<RenderList>());
}

RenderList& RenderList::Get() { return Of(World::Current()); }

void RenderList::Add(Renderable* r) {
    if (std::find(items_.begin(), items_.end(), r) == items_.end()) items_.push_back(r);
}

void RenderList::Remove(Renderable* r) { std::erase(items_, r); }

}  // namespace engine
