// Outline: walks the subtree each pass, so meshes added or shown later are outlined too.
#include "engine/render/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Draw starts a depth-first walk at its own transform and outlines the mesh of each enabled
// MeshRenderer it meets. It uses the same shared mesh and matrix as the normal draw, so the
// silhouette matches. A width of zero or less draws nothing.
void OutlineTree(Transform& t, Renderer& r, const RenderView& view, Color color, float width) {
    GameObject* go = t.gameObject();
    // An inactive object ends the walk for its whole subtree, whereas a disabled renderer or
    // masked layer skips just that object's mesh.
    if (!go->activeInHierarchy()) return;
    if (auto* mr = go->GetComponent<MeshRenderer>();
        mr && mr->enabled() && (view.cullingMask & (1u << go->layer()))) {
        if (MeshFilter* f = mr->filter())
            r.DrawOutline(MeshFilter::SharedMesh(r, f->mesh), t.localToWorldMatrix(), color, width);
    }
    for (Transform* child : t.children()) OutlineTree(*child, r, view, color, width);
}

}  // namespace

void Outline::Draw(Renderer& renderer, const RenderView& view) {
    if (outlineWidth <= 0) return;
    OutlineTree(transform(), renderer, view, outlineColor, outlineWidth);
}

}  // namespace engine
