// SpritePass: a camera's ribbons (lines, trails, ropes) and billboards (particles), private to the
// renderer. Built as camera-facing triangles when queued, drawn after the meshes in queue order,
// alpha blended or additive, fogged and graded like the meshes.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/LightingParams.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/FrameView.h"
#include "engine/render/internal/GpuResources.h"

namespace engine::render_internal {

class SpritePass {
public:
    bool Init(std::string* error);
    void Destroy();

    void AddLines(std::span<const LinePoint> points, int textureId, const FrameView& view);
    // Far to near unless additive (order does not matter then).
    void AddBillboards(std::span<const Billboard> billboards, int textureId, bool additive,
                       const FrameView& view);
    bool Empty() const { return batches.empty(); }
    void Draw(const LightingParams& lighting, FrameView& view, const GpuResources& resources);
    void Clear();

private:
    struct SpriteVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct SpriteBatch {
        size_t first, count;
        int texture;
        bool additive;
    };
    std::unique_ptr<Shader> shader;
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteBatch> batches;
    std::vector<uint32_t> order;
};

}  // namespace engine::render_internal
