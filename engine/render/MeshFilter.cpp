// MeshFilter: the low-poly primitive set shared by every mesh renderer.
#include "engine/render/MeshFilter.h"

#include <array>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct SharedMeshes {
    const Renderer* owner = nullptr;
    std::array<MeshHandle, 7> meshes{};
};
SharedMeshes& Cache() {
    static SharedMeshes cache;
    return cache;
}

MeshData LowPoly(PrimitiveType kind) {
    switch (kind) {
        case PrimitiveType::Sphere:
            return MeshData::Sphere(12, 8);
        case PrimitiveType::Capsule:
            return MeshData::Capsule(12, 3);
        case PrimitiveType::Cylinder:
            return MeshData::Cylinder(12);
        case PrimitiveType::Cone:
            return MeshData::Cone(12);
        case PrimitiveType::Plane:
            return MeshData::Plane(4);
        default:
            return MeshData::Create(kind);
    }
}

}  // namespace

MeshHandle MeshFilter::SharedMesh(Renderer& renderer, PrimitiveType kind) {
    SharedMeshes& c = Cache();
    if (c.owner != &renderer) c = SharedMeshes{&renderer, {}};
    size_t i = static_cast<size_t>(kind);
    if (i >= c.meshes.size()) return renderer.PrimitiveMesh(kind);
    if (!c.meshes[i] || !renderer.IsValid(c.meshes[i])) c.meshes[i] = renderer.UploadMesh(LowPoly(kind));
    return c.meshes[i];
}

MeshData MeshFilter::LowPolyData(PrimitiveType kind) { return LowPoly(kind); }

void MeshFilter::ForgetMeshes() { Cache() = SharedMeshes{}; }

}  // namespace engine
