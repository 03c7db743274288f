// MeshItem: one queued mesh draw (private to the renderer), as the mesh and shadow passes read it.
#pragma once

#include <cstdint>

#include "engine/render/MaterialParams.h"
#include "engine/render/internal/GpuResources.h"

namespace engine::render_internal {

struct MeshItem {
    uint64_t key;  // mesh, texture, mode, sidedness: equal keys batch together
    uint32_t mesh;
    int texture;
    MaterialParams::Mode mode;
    bool doubleSided;
    bool mirrored;  // negative determinant: the winding flips on screen
    bool castsShadow;
    uint32_t shadowMesh;  // the detail level drawn into the shadow map
    float radius;         // bounding sphere radius in world units
    float depth;          // view-space z, for back-to-front order
    InstanceData data;
};

}  // namespace engine::render_internal
