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

// The round primitives again with 8 segments, for when they look small: the bounding radius in
// pixels below which each stands in. With 8 segments a round edge of radius r pixels strays
// r(1 - cos 22.5 deg) = 0.076 r from the true circle, so an 8-pixel radius keeps it under a
// pixel; capsules, cylinders and cones are rounder than their bounding sphere suggests (their
// radius is half of it or less), so they switch at twice that.
struct Coarse {
    MeshData mesh;
    float belowPixels;
};

bool CoarseOf(PrimitiveType kind, Coarse& out) {
    switch (kind) {
        case PrimitiveType::Sphere:
            out = {MeshData::Sphere(8, 6), 8.0f};
            return true;
        case PrimitiveType::Capsule:
            out = {MeshData::Capsule(8, 2), 16.0f};
            return true;
        case PrimitiveType::Cylinder:
            out = {MeshData::Cylinder(8), 16.0f};
            return true;
        case PrimitiveType::Cone:
            out = {MeshData::Cone(8), 16.0f};
            return true;
        default:
            return false;
    }
}

}  // namespace

MeshHandle MeshFilter::SharedMesh(Renderer& renderer, PrimitiveType kind) {
    SharedMeshes& c = Cache();
    if (c.owner != &renderer) c = SharedMeshes{&renderer, {}};
    size_t i = static_cast<size_t>(kind);
    if (i >= c.meshes.size()) return renderer.PrimitiveMesh(kind);
    if (!c.meshes[i] || !renderer.IsValid(c.meshes[i])) {
        c.meshes[i] = renderer.UploadMesh(LowPoly(kind));
        Coarse coarse;
        if (CoarseOf(kind, coarse))
            renderer.SetCoarserMesh(c.meshes[i], renderer.UploadMesh(coarse.mesh), coarse.belowPixels);
    }
    return c.meshes[i];
}

MeshData MeshFilter::LowPolyData(PrimitiveType kind) { return LowPoly(kind); }

void MeshFilter::ForgetMeshes() { Cache() = SharedMeshes{}; }

}  // namespace engine
