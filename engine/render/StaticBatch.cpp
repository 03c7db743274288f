// StaticBatch: merging scenery parts by look, uploading once per renderer.
#include "engine/render/StaticBatch.h"

#include <algorithm>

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

// Faceted stand-ins for the round primitives: scenery reads as low-poly and costs a fraction.
MeshData PartMesh(PrimitiveType kind, bool lowDetail) {
    if (!lowDetail) return MeshFilter::LowPolyData(kind);
    switch (kind) {
        case PrimitiveType::Sphere:
            return MeshData::Sphere(7, 5);
        case PrimitiveType::Cylinder:
            return MeshData::Cylinder(7);
        case PrimitiveType::Cone:
            return MeshData::Cone(7);
        case PrimitiveType::Capsule:
            return MeshData::Capsule(7, 2);
        default:
            return MeshFilter::LowPolyData(kind);
    }
}

}  // namespace

void StaticBatch::Build() {
    if (built_) return;
    built_ = true;
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    // The shader's diffuse term, once per vertex: ambient plus the sun on the normal.
    const LightingParams light = RenderSystem::GatherLighting(world());
    bakeToSun_ = (toLocal.MultiplyVector(light.sun.direction) * -1.0f).normalized();
    bakeAmbient_ = light.ambient;
    bakeSun_ = light.sun.color * light.sun.intensity;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        Material* m = r->sharedMaterial();
        MeshFilter* f = r->filter();
        if (!m || !f || !r->enabled() || r->HasPropertyBlock()) continue;
        if (m->mode != MaterialMode::Lit && m->mode != MaterialMode::Unlit) continue;
        const bool bake = bakeLighting && m->mode == MaterialMode::Lit;
        const MaterialMode mode = bake ? MaterialMode::Unlit : m->mode;
        size_t group = groups_.size();
        for (size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].castShadows == r->castShadows && groups_[i].mode == mode &&
                SameLook(*groups_[i].look, *m))
                group = i;
        if (group == groups_.size()) groups_.push_back(Group{m, r->castShadows, mode, {}, {}});
        parts_.push_back(Part{r, group});
        r->enabled(false);
        ++merged_;
    }
    Merge();
}

void StaticBatch::Merge() {
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    MeshData primitives[7];
    bool have[7] = {};
    // Sized up front: growing a mesh of tens of thousands of vertices part by part copies it
    // over and over.
    std::vector<size_t> vertexCount(groups_.size()), indexCount(groups_.size());
    for (const Part& part : parts_) {
        MeshRenderer* r = part.renderer.get();
        MeshFilter* f = r && r->sharedMaterial() ? r->filter() : nullptr;
        if (!f) continue;
        size_t kind = static_cast<size_t>(f->mesh);
        if (!have[kind]) {
            primitives[kind] = PartMesh(f->mesh, lowDetail);
            have[kind] = true;
        }
        vertexCount[part.group] += primitives[kind].vertices.size();
        indexCount[part.group] += primitives[kind].indices.size() / 3 * 3;
    }
    for (size_t i = 0; i < groups_.size(); ++i) {
        groups_[i].mesh = MeshData{};
        groups_[i].mesh.vertices.reserve(vertexCount[i]);
        groups_[i].mesh.indices.reserve(indexCount[i]);
    }
    for (const Part& part : parts_) {
        MeshRenderer* r = part.renderer.get();
        Material* m = r ? r->sharedMaterial() : nullptr;
        MeshFilter* f = r ? r->filter() : nullptr;
        if (!m || !f) continue;  // destroyed since the merge
        Group& group = groups_[part.group];
        const size_t first = group.mesh.vertices.size();
        size_t kind = static_cast<size_t>(f->mesh);
        group.mesh.Append(primitives[kind], toLocal * r->transform().localToWorldMatrix(), m->color);
        if (group.mode == MaterialMode::Unlit && m->mode == MaterialMode::Lit) {
            for (size_t i = first; i < group.mesh.vertices.size(); ++i) {
                Vertex& v = group.mesh.vertices[i];
                float ndl = std::max(Vector3::Dot(v.normal.normalized(), bakeToSun_), 0.0f);
                Color lit = bakeAmbient_ + bakeSun_ * ndl;
                v.color = Color(v.color.r * lit.r, v.color.g * lit.g, v.color.b * lit.b, v.color.a);
            }
        }
    }
    Vector3 lo, hi;
    bool any = false;
    for (const Group& g : groups_) {
        Vector3 a, b;
        g.mesh.Bounds(a, b);
        lo = any ? Vector3::Min(lo, a) : a;
        hi = any ? Vector3::Max(hi, b) : b;
        any = true;
    }
    boundsCentre_ = (lo + hi) * 0.5f;
    boundsRadius_ = any ? Vector3::Distance(lo, hi) * 0.5f : 0.0f;
}

float StaticBatch::DistanceTo(const Vector3& worldPoint) const {
    float d = Vector3::Distance(transform().TransformPoint(boundsCentre_), worldPoint) - boundsRadius_;
    return d > 0 ? d : 0.0f;
}

void StaticBatch::Draw(Renderer& renderer, const RenderView& view) {
    if (!(view.cullingMask & (1u << gameObject()->layer()))) return;
    if (drawDistance > 0 && DistanceTo(view.cameraPosition) > drawDistance) return;
    if (uploadedTo_ != &renderer) {
        if (uploadedTo_) Merge();  // the CPU copies went with the first upload
        for (Group& g : groups_) {
            g.gpu = renderer.UploadMesh(g.mesh);
            g.mesh = MeshData{};
        }
        uploadedTo_ = &renderer;
    }
    const Matrix4x4& model = transform().localToWorldMatrix();
    for (Group& g : groups_) {
        MaterialParams params = g.look->Params(renderer);
        params.color = Color::white();  // baked into the vertices
        params.mode = static_cast<MaterialParams::Mode>(static_cast<int>(g.mode));
        renderer.DrawMesh(g.gpu, model, params, nullptr, g.castShadows);
    }
}

void StaticBatch::OnDestroy() {
    // Free the uploads only while the renderer that holds them is still the one attached.
    if (!uploadedTo_) return;
    RenderSystem* rs = world().GetSystem<RenderSystem>();
    if (!rs || rs->renderer() != uploadedTo_) return;
    for (Group& g : groups_)
        if (g.gpu) uploadedTo_->DestroyMesh(g.gpu);
}

}  // namespace engine
