// Registration of renderables with the world's list.
#include "engine/render/Renderable.h"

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
    // The slot doubles as the membership flag, so adding twice keeps one entry.
    if (r->listSlot_ != Renderable::kNotListed) return;
    r->listSlot_ = items_.size();
    items_.push_back(r);
}

void RenderList::Remove(Renderable* r) {
    if (r->listSlot_ == Renderable::kNotListed) return;
    // Nulled rather than erased: erasing would shift later entries and make their stored slots
    // wrong.
    items_[r->listSlot_] = nullptr;
    r->listSlot_ = Renderable::kNotListed;
    ++holes_;
}

void RenderList::CloseHoles() const {
    // Packs in place, keeping order: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1.
    // The write index never passes the read position, so no unread entry is overwritten.
    size_t kept = 0;
    for (Renderable* r : items_)
        if (r) {
            r->listSlot_ = kept;
            items_[kept++] = r;
        }
    items_.resize(kept);
    holes_ = 0;
}

}  // namespace engine
