// StaticBatch: merging scenery parts by look, uploading once per renderer.
#include "engine/render/StaticBatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

bool SameLook(const Material& a, const Material& b) {
    return a.mode == b.mode && a.texture == b.texture && a.doubleSided == b.doubleSided &&
           a.emission == b.emission;
}

}  // namespace

void StaticBatch::Build() {
    if (built_) return;
    built_ = true;
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    MeshData primitives[7];
    bool have[7] = {};
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        Material* m = r->sharedMaterial();
        MeshFilter* f = r->filter();
        if (!m || !f || !r->enabled() || r->HasPropertyBlock()) continue;
        if (m->mode != MaterialMode::Lit && m->mode != MaterialMode::Unlit) continue;
        Group* group = nullptr;
        for (Group& g : groups_)
            if (g.castShadows == r->castShadows && SameLook(*g.look, *m)) group = &g;
        if (!group) {
            groups_.push_back(Group{m, r->castShadows, {}, {}});
            group = &groups_.back();
        }
        size_t kind = static_cast<size_t>(f->mesh);
        if (!have[kind]) {
            primitives[kind] = MeshFilter::LowPolyData(f->mesh);
            have[kind] = true;
        }
        group->mesh.Append(primitives[kind], toLocal * r->transform().localToWorldMatrix(), m->color);
        r->enabled(false);
        ++merged_;
    }
}

void StaticBatch::Draw(Renderer& renderer, const RenderView& view) {
    if (!(view.cullingMask & (1u << gameObject()->layer()))) return;
    if (uploadedTo_ != &renderer) {
        for (Group& g : groups_) g.gpu = renderer.UploadMesh(g.mesh);
        uploadedTo_ = &renderer;
    }
    const Matrix4x4& model = transform().localToWorldMatrix();
    for (Group& g : groups_) {
        MaterialParams params = g.look->Params(renderer);
        params.color = Color::white();  // baked into the vertices
        renderer.DrawMesh(g.gpu, model, params, nullptr, g.castShadows);
    }
}

void StaticBatch::OnDestroy() {
    // Free the uploads only while the renderer that holds them is still the one attached.
    if (!uploadedTo_) return;
    RenderSystem* rs = World::Current().GetSystem<RenderSystem>();
    if (!rs || rs->renderer() != uploadedTo_) return;
    for (Group& g : groups_)
        if (g.gpu) uploadedTo_->DestroyMesh(g.gpu);
}

}  // namespace engine
