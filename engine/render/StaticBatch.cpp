// StaticBatch: merging scenery parts by look, uploading once per renderer.
#include "engine/render/StaticBatch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkQueue.h"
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

// Below this handing the work to a helper costs more than it saves.
[[maybe_unused]] constexpr size_t kBackgroundMergeVertices = 4096;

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
    Merge(true);
}

// What a merge needs, copied out of the scene, so that the vertex work touches nothing else.
struct StaticBatch::MergeJob {
    struct Piece {
        size_t group;
        size_t kind;
        Matrix4x4 transform;  // part to batch space
        Color tint;
        bool bake;  // a lit part drawn unlit: its light goes into the vertex colours
    };
    MeshData primitives[7];
    std::vector<Piece> pieces;
    std::vector<size_t> vertexCount, indexCount;  // per group
    Vector3 toSun;
    Color ambient, sun;
    // Out.
    std::vector<MeshData> meshes;
    Vector3 centre;
    float radius = 0;
    WorkQueue::Ticket running;  // on the shared queue, until taken

    void Run() {
        meshes.resize(vertexCount.size());
        // Sized up front: growing a mesh of tens of thousands of vertices part by part copies it
        // over and over.
        for (size_t i = 0; i < meshes.size(); ++i) {
            meshes[i].vertices.reserve(vertexCount[i]);
            meshes[i].indices.reserve(indexCount[i]);
        }
        for (const Piece& piece : pieces) {
            MeshData& mesh = meshes[piece.group];
            const size_t first = mesh.vertices.size();
            mesh.Append(primitives[piece.kind], piece.transform, piece.tint);
            if (!piece.bake) continue;
            for (size_t i = first; i < mesh.vertices.size(); ++i) {
                Vertex& v = mesh.vertices[i];
                float ndl = std::max(Vector3::Dot(v.normal.normalized(), toSun), 0.0f);
                Color lit = ambient + sun * ndl;
                v.color = Color(v.color.r * lit.r, v.color.g * lit.g, v.color.b * lit.b, v.color.a);
            }
        }
        Vector3 lo, hi;
        bool any = false;
        for (const MeshData& m : meshes) {
            Vector3 a, b;
            m.Bounds(a, b);
            lo = any ? Vector3::Min(lo, a) : a;
            hi = any ? Vector3::Max(hi, b) : b;
            any = true;
        }
        centre = (lo + hi) * 0.5f;
        radius = any ? Vector3::Distance(lo, hi) * 0.5f : 0.0f;
    }
};

StaticBatch::StaticBatch() = default;

StaticBatch::~StaticBatch() {
    if (merging_) WorkQueue::Shared().Wait(merging_->running);
}

void StaticBatch::Merge(bool inBackground) {
    FinishMerge();
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    auto job = std::make_unique<MergeJob>();
    bool have[7] = {};
    job->vertexCount.assign(groups_.size(), 0);
    job->indexCount.assign(groups_.size(), 0);
    size_t vertices = 0;
    for (const Part& part : parts_) {
        MeshRenderer* r = part.renderer.get();
        Material* m = r ? r->sharedMaterial() : nullptr;
        MeshFilter* f = r ? r->filter() : nullptr;
        if (!m || !f) continue;  // destroyed since the merge
        size_t kind = static_cast<size_t>(f->mesh);
        if (!have[kind]) {
            job->primitives[kind] = PartMesh(f->mesh, lowDetail);
            have[kind] = true;
        }
        const bool bake = groups_[part.group].mode == MaterialMode::Unlit && m->mode == MaterialMode::Lit;
        job->pieces.push_back({part.group, kind, toLocal * r->transform().localToWorldMatrix(), m->color, bake});
        job->vertexCount[part.group] += job->primitives[kind].vertices.size();
        job->indexCount[part.group] += job->primitives[kind].indices.size() / 3 * 3;
        vertices += job->primitives[kind].vertices.size();
    }
    job->toSun = bakeToSun_;
    job->ambient = bakeAmbient_;
    job->sun = bakeSun_;
    for (Group& g : groups_) g.mesh = MeshData{};
#ifndef __EMSCRIPTEN__
    if (inBackground && vertices >= kBackgroundMergeVertices) {
        MergeJob* j = job.get();
        j->running = WorkQueue::Shared().Submit([j] { j->Run(); });
        merging_ = std::move(job);
        return;
    }
#endif
    (void)inBackground;  // the browser build merges on the main thread
    (void)vertices;
    job->Run();
    TakeMerge(*job);
}

void StaticBatch::FinishMerge() const {
    if (!merging_) return;
    WorkQueue::Shared().Wait(merging_->running);
    std::unique_ptr<MergeJob> job = std::move(merging_);
    TakeMerge(*job);
}

void StaticBatch::TakeMerge(MergeJob& job) const {
    for (size_t i = 0; i < groups_.size(); ++i) groups_[i].mesh = std::move(job.meshes[i]);
    boundsCentre_ = job.centre;
    boundsRadius_ = job.radius;
}

float StaticBatch::DistanceTo(const Vector3& worldPoint) const {
    FinishMerge();
    float d = Vector3::Distance(transform().TransformPoint(boundsCentre_), worldPoint) - boundsRadius_;
    return d > 0 ? d : 0.0f;
}

void StaticBatch::Draw(Renderer& renderer, const RenderView& view) {
    if (!(view.cullingMask & (1u << gameObject()->layer()))) return;
    if (drawDistance > 0 && DistanceTo(view.cameraPosition) > drawDistance) return;
    FinishMerge();
    if (uploadedTo_ != &renderer) {
        if (uploadedTo_) Merge(false);  // the CPU copies went with the first upload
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
    FinishMerge();
    // Free the uploads only while the renderer that holds them is still the one attached.
    if (!uploadedTo_) return;
    RenderSystem* rs = world().GetSystem<RenderSystem>();
    if (!rs || rs->renderer() != uploadedTo_) return;
    for (Group& g : groups_)
        if (g.gpu) uploadedTo_->DestroyMesh(g.gpu);
}

}  // namespace engine
