// MeshFilter: which mesh its object shows — one of the procedural primitives, by kind. The
// MeshRenderer beside it draws the mesh.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Renderer;

CUFF_ENUM_NAMES(PrimitiveType, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad)

class MeshFilter : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Box;

    static void Reflect(TypeBuilder<MeshFilter>& t) { t.Field(CUFF_MEMBER(MeshFilter, mesh)); }

    // The scene's shared GPU mesh of a kind: low-poly versions of the primitives (a crowd of hundreds
    // stays cheap to rasterise), uploaded once per renderer.
    static MeshHandle SharedMesh(Renderer& renderer, PrimitiveType kind);
    // The CPU copy of that low-poly mesh (what StaticBatch merges).
    static MeshData LowPolyData(PrimitiveType kind);
    // A renderer came or went: meshes are uploaded again to the next one.
    static void ForgetMeshes();
};

}  // namespace engine
