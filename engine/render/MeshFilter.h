// MeshFilter: which mesh its object shows — one of the procedural primitives, by kind. The
// MeshRenderer beside it draws the mesh.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/MeshData.h"

namespace engine {

CUFF_ENUM_NAMES(PrimitiveType, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad)

class MeshFilter : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Box;

    static void Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }
};

}  // namespace engine
