// MeshRenderer: one DrawMesh per camera pass; the Renderer batches equal meshes into instanced draws.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

// Each pass, Draw checks the layer, finds the object's MeshFilter, resolves the material and
// submits the shared mesh with its overrides. SetPropertyBlock converts the block once, and Draw
// reads only overrides_, so both copies must change together. Without a MeshFilter nothing is
// drawn.
void MeshRenderer::SetPropertyBlock(const PropertyBlock& block) {
    block_ = block;
    overrides_ = block_.ToDrawOverrides();
}

MeshFilter* MeshRenderer::filter() {
    // Looked up only while the reference is empty, so a filter added later is found on the next
    // call.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_.get();
}

void MeshRenderer::Draw(Renderer& renderer, const RenderView& view) {
    if (!(view.cullingMask & (1u << gameObject()->layer()))) return;
    MeshFilter* f = filter();
    if (!f) return;
    MaterialParams params;
    if (Material* m = material.get()) params = m->Params(renderer);
    renderer.DrawMesh(MeshFilter::SharedMesh(renderer, f->mesh), transform().localToWorldMatrix(), params,
                      overrides_.IsEmpty() ? nullptr : &overrides_, castShadows);
}

}  // namespace engine
