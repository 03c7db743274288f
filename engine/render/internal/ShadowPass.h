// ShadowPass: the sun's shadow map (private to the renderer). Per camera pass it fits an
// orthographic sun view around the part of the camera's view that receives shadows, draws the
// opaque casters inside it at the detail level their size in shadow-map texels asks for, and
// gives the mesh programs the map and its matrix.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/LightingParams.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/FrameView.h"
#include "engine/render/internal/GpuResources.h"
#include "engine/render/internal/MeshItem.h"

namespace engine::render_internal {

class ShadowPass {
public:
    bool Init(std::string* error);
    void Destroy();

    // Fits the sun's view and appends the casters inside it to the instance data (after everything
    // else, so the other passes' offsets stay put). False when no shadow map is drawn this pass.
    bool Prepare(const LightingParams& lighting, FrameView& view, const std::vector<MeshItem>& opaque,
                 GpuResources& resources);
    // Draws the prepared casters; leaves the shadow framebuffer bound.
    void Render(GpuResources& resources, bool instanced, FrameStats& stats);
    bool Active() const { return active; }
    // The mesh programs' shadow uniforms; unit 1 gets the map, or a depth stand-in while shadows are off.
    void SetUniforms(Shader& s, const LightingParams& lighting) const;

private:
    void EnsureMap(int resolution);
    // Returns false for cameras it cannot fit (orthographic ones).
    bool Fit(const LightingParams& lighting, const FrameView& view);

    struct CasterRun {
        uint32_t mesh;
        size_t first, count;  // in the instance data
    };
    std::unique_ptr<Shader> shader;
    // Sun shadow map (depth texture with comparison), and a 1x1 stand-in bound while shadows are off.
    GLuint fbo = 0, map = 0, noShadowMap = 0;
    int resolution = 0;
    bool active = false;
    Matrix4x4 shadowMatrix, lightViewProj;
    float worldTexel = 0;
    std::vector<CasterRun> casterRuns;
    std::vector<std::pair<uint32_t, uint32_t>> casterOrder;  // mesh drawn, index in opaque
};

}  // namespace engine::render_internal
