// GpuResources: the renderer's meshes, textures and per-instance buffer (private to the renderer).
// Mesh and texture ids are indices + 1 into tables whose destroyed entries stay empty, so ids are
// never reused.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"

namespace engine::render_internal {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool instanceArrays = false;  // whether the VAO currently reads instance data from a buffer
    Vector3 boundsCentre;         // bounding sphere in mesh space, for frustum culling
    float boundsRadius = 0;
    uint32_t coarser = 0;    // a cheaper stand-in, drawn while the bounding sphere looks small
    float coarserBelow = 0;  // radius in pixels (or shadow-map texels) under which it is used
};

struct GpuTexture {
    GLuint name = 0;
    int width = 0, height = 0;
    bool mipmaps = false;
};

// Per-instance data exactly as the vertex shaders read it (attributes 4..9).
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
};
static_assert(sizeof(InstanceData) == 96);

class GpuResources {
public:
    void Init();
    void Destroy();

    // 0 (and a logged error) for index data past the vertices.
    uint32_t UploadMesh(const MeshData& data);
    uint32_t PrimitiveMesh(PrimitiveType type);
    void DestroyMesh(uint32_t id);
    GpuMesh* MeshOf(uint32_t id) {
        if (id == 0 || id > meshes.size() || !meshes[id - 1].vao) return nullptr;
        return &meshes[id - 1];
    }
    // Follows the mesh's chain of coarser stand-ins while the bounding sphere (radius in metres)
    // spans fewer than their threshold in units of metresPerUnit.
    uint32_t DetailLevel(uint32_t id, float radius, float metresPerUnit);

    int CreateTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options);
    void UpdateTexture(int id, const uint8_t* rgba);
    void DestroyTexture(int id);
    const GpuTexture* TextureOf(int id) const {
        if (id <= 0 || size_t(id) > textures.size() || !textures[id - 1].name) return nullptr;
        return &textures[id - 1];
    }
    // Unknown ids draw white.
    GLuint TextureName(int id) const {
        const GpuTexture* t = TextureOf(id);
        return t ? t->name : whiteTexture;
    }
    GLuint WhiteTexture() const { return whiteTexture; }
    int SoftParticleTexture();
    GLuint EmptyVao() const { return emptyVao; }

    // This pass's instance data, in draw order; uploaded once before the passes draw from it.
    std::vector<InstanceData> instances;
    void UploadInstances();
    // Draws count instances starting at first in the uploaded instance data.
    void DrawInstances(GpuMesh& mesh, size_t first, size_t count, bool instanced, FrameStats& stats);

    // Refills a streamed vertex buffer, growing it when the data outgrows it.
    static void UploadStream(GLuint vbo, size_t& capacity, const void* data, size_t bytes);

private:
    void SetInstanceArrays(GpuMesh& mesh, bool enabled, size_t firstInstance);

    std::vector<GpuMesh> meshes;  // index = id - 1; destroyed entries have vao == 0
    std::map<PrimitiveType, uint32_t> primitives;
    std::vector<GpuTexture> textures;  // index = id - 1
    GLuint whiteTexture = 0;
    int softParticle = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint emptyVao = 0;
};

}  // namespace engine::render_internal
