// MeshPass: a camera's mesh draws (private to the renderer). Queued draws are culled against the
// camera's frustum and given their detail level; at the flush opaque meshes draw batched by mesh,
// texture and mode (instanced), near to far inside a batch, then outlines (inverted hulls), the
// sky behind them, then transparent meshes back to front. Mesh programs are built per variant
// (lit, textured, shadows, soft shadows, point lights, grading) on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/LightingParams.h"
#include "engine/render/MaterialParams.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/FrameView.h"
#include "engine/render/internal/GpuResources.h"
#include "engine/render/internal/MeshItem.h"

namespace engine::render_internal {

class ShadowPass;

class MeshPass {
public:
    static constexpr unsigned kVariantLit = 1, kVariantTextured = 2, kVariantShadows = 4, kVariantPoints = 8,
                              kVariantSoftShadows = 16, kVariantGrade = 32;

    // Builds the outline and sky programs and the default quality's mesh programs.
    bool Init(std::string* error);

    void QueueMesh(GpuResources& resources, FrameView& view, uint32_t mesh, const Matrix4x4& model,
                   const MaterialParams& material, const MaterialPropertyBlock* overrides, bool castsShadow);
    void QueueOutline(GpuResources& resources, const FrameView& view, uint32_t mesh, const Matrix4x4& model,
                      Color color, float widthPixels);
    bool Empty() const { return opaque.empty() && outlines.empty() && transparent.empty(); }
    const std::vector<MeshItem>& Opaque() const { return opaque; }

    // Orders the queues and appends their instance data in draw order.
    void Gather(std::vector<InstanceData>& instances);
    void DrawOpaque(const LightingParams& lighting, FrameView& view, GpuResources& resources,
                    const ShadowPass& shadow, bool instanced);
    void DrawOutlines(FrameView& view, GpuResources& resources, bool instanced);
    void DrawSky(const SkyParams& sky, FrameView& view, GpuResources& resources);
    void DrawTransparent(const LightingParams& lighting, FrameView& view, GpuResources& resources,
                         const ShadowPass& shadow, bool instanced);
    void Clear();

private:
    static unsigned VariantOf(bool lit, bool textured, bool shadows, bool soft, bool points, bool grade);
    Shader* MeshProgram(unsigned variant, std::string* error = nullptr);
    // Its inputs match those of the unlit programs of a frame with this grading.
    Shader* OutlineProgram(bool grade, std::string* error = nullptr);
    // Binds the program a batch needs, giving it this pass's uniforms on its first use.
    Shader* UseMeshProgram(const LightingParams& lighting, const FrameView& view, const ShadowPass& shadow,
                           bool lit, bool textured);
    void SetMeshUniforms(Shader& s, const LightingParams& lighting, const FrameView& view,
                         const ShadowPass& shadow);
    // Draws a sorted queue whose instance data starts at base; meshPass binds programs and states.
    void DrawList(std::vector<MeshItem>& list, size_t base, bool meshPass, const LightingParams* lighting,
                  FrameView& view, GpuResources& resources, const ShadowPass* shadow, bool instanced);

    std::unique_ptr<Shader> meshPrograms[64];
    std::unique_ptr<Shader> outlinePrograms[2], skyShader;  // outlines without, with grading
    bool outlineProgramFailed[2] = {};
    uint64_t meshUniformsSet = 0;  // variants given this camera pass's uniforms, by bit
    Shader* activeMesh = nullptr;
    bool meshProgramFailed = false;
    std::vector<MeshItem> opaque, outlines, transparent;
};

// Inserts kGradeFunctions after the version line of a fragment shader drawn in the 3D passes.
std::string WithGradeFunctions(const char* fragment);

}  // namespace engine::render_internal
