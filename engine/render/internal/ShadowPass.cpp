// ShadowPass: fitting the sun's view, gathering casters, drawing the depth map.
#include "engine/render/internal/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/ShaderSources.h"

namespace engine::render_internal {

namespace {

// Fits a sun view to each camera pass, gathers the opaque casters in it and draws their depth into
// a map that the mesh shaders compare against. Prepare sizes the map, fits the view and appends
// instance data; Render must follow while that data is still in place, and only then does
// SetUniforms bind the real map instead of the 1x1 one. The matrices, the texel size and the
// caster runs are the state these steps share, so they belong to one camera pass at a time.
GLuint MakeDepthTexture(int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

}  // namespace

bool ShadowPass::Init(std::string* error) {
    shader = Shader::Compile("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!shader) return false;
    noShadowMap = MakeDepthTexture(1);
    return true;
}

// Deleting texture name 0 is a no-op in GL, so this also works when no map was ever made. Zeroing
// fbo makes the next EnsureMap rebuild everything, even at an unchanged resolution.
void ShadowPass::Destroy() {
    GLuint names[] = {map, noShadowMap};
    glDeleteTextures(2, names);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    map = noShadowMap = fbo = 0;
}

// Reallocates only when the size changes. The framebuffer object is kept and the new texture
// attached to it; its binding is left changed.
void ShadowPass::EnsureMap(int size) {
    if (fbo && resolution == size) return;
    if (map) glDeleteTextures(1, &map);
    if (!fbo) glGenFramebuffers(1, &fbo);
    resolution = size;
    map = MakeDepthTexture(size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

bool ShadowPass::Fit(const LightingParams& lighting, const FrameView& view) {
    if (view.orthographic) return false;
    const ShadowParams& sp = lighting.shadows;
    float d = std::max(sp.distance, 1.0f);
    // For a perspective projection these are the tangents of the half angles, so a corner at depth
    // d lies d * sqrt(k) off the view axis.
    float tanX = 1.0f / view.camera.projection(0, 0), tanY = 1.0f / view.camera.projection(1, 1);
    float k = tanX * tanX + tanY * tanY;
    // Smallest sphere around the slice from the eye to depth d (apex plus the four far corners).
    float c = std::min(d * (1 + k) * 0.5f, d);
    // With d = 100 and k = 0.5, c is 75 and both distances are 75. With k = 2, c stops at 100 and
    // the corners decide: r is about 141. The radius depends on neither camera position nor
    // direction, which keeps the texel size steady.
    float r = std::max(c, std::sqrt((d - c) * (d - c) + d * d * k));
    Vector3 centre = view.cameraPos + view.cameraForward * c;
    Vector3 dir = lighting.sun.direction.normalized();
    if (dir == Vector3::zero()) dir = Vector3::down();
    // A sun within about 8 degrees of vertical would be nearly parallel to the usual up vector, so
    // another one is used.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // A fixed rotation with the centre snapped to whole texels keeps shadow edges from
    // crawling as the camera moves.
    Matrix4x4 lightView = Matrix4x4::LookAt(Vector3::zero(), dir, up);
    Vector3 lc = lightView.MultiplyPoint3x4(centre);
    // World width of one map texel: r = 75 at resolution 2048 gives about 0.073. It needs the
    // resolution EnsureMap has stored.
    float texel = 2 * r / float(resolution);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float casterReach = 50.0f;  // casters up to this far towards the sun still count
    Matrix4x4 proj =
        Matrix4x4::Ortho(lc.x - r, lc.x + r, lc.y - r, lc.y + r, lc.z - r - casterReach, lc.z + r);
    lightViewProj = proj * lightView;
    // Moves clip coordinates from -1..1 to the 0..1 range of texture lookups and stored depth.
    shadowMatrix =
        Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}) * lightViewProj;
    worldTexel = texel;
    return true;
}

bool ShadowPass::Prepare(const LightingParams& lighting, FrameView& view, const std::vector<MeshItem>& opaque,
                         GpuResources& resources) {
    active = false;
    casterRuns.clear();
    if (!lighting.shadows.enabled || opaque.empty()) return false;
    // Must come before Fit, which divides by the resolution set here.
    EnsureMap(std::clamp(lighting.shadows.resolution, 64, 4096));
    if (!Fit(lighting, view)) return false;
    Vector4 planes[6];
    ExtractPlanes(lightViewProj, planes);
    for (const MeshItem& item : opaque) {
        const GpuMesh* mesh = resources.MeshOf(item.mesh);
        Matrix4x4 model;
        std::memcpy(model.m, item.data.model, sizeof(model.m));
        if (!item.castsShadow || !mesh ||
            !SphereInside(planes, mesh->boundsCentre, mesh->boundsRadius, model))
            continue;
        // The level is chosen by shadow texel size, not by distance to the camera. The index is
        // found by pointer difference, so item has to stay a reference into opaque.
        casterOrder.push_back({resources.DetailLevel(item.shadowMesh, item.radius, worldTexel),
                               uint32_t(&item - opaque.data())});
    }
    // Grouped by the level drawn, which may differ from the one seen.
    std::stable_sort(casterOrder.begin(), casterOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<InstanceData>& instances = resources.instances;
    // Equal meshes are now adjacent and become one run each. Meshes 7, 3, 7 appended at instance
    // 100 give runs {3, 100, 1} and {7, 101, 2}.
    for (const auto& [meshId, index] : casterOrder) {
        if (casterRuns.empty() || casterRuns.back().mesh != meshId)
            casterRuns.push_back(CasterRun{meshId, instances.size(), 0});
        instances.push_back(opaque[index].data);
        ++casterRuns.back().count;
        ++view.stats.shadowCasters;
    }
    // Emptied for the next pass but keeps its storage.
    casterOrder.clear();
    return true;
}

void ShadowPass::Render(GpuResources& resources, bool instanced, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, resolution, resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Clearing depth obeys both the depth mask and the scissor test, so both are set before the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin and open casters (planes, quads) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth slightly away from the sun, more on steep slopes, so lit surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    shader->Use();
    shader->Set("uLightViewProj", lightViewProj);
    for (const CasterRun& run : casterRuns)
        if (GpuMesh* mesh = resources.MeshOf(run.mesh))
            resources.DrawInstances(*mesh, run.first, run.count, instanced, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    active = true;
}

void ShadowPass::SetUniforms(Shader& s, const LightingParams& lighting) const {
    // A depth-comparison sampler must never share a unit with a colour one, so unit 1 always
    // holds a depth texture, the real map or a stand-in.
    s.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, active ? map : noShadowMap);
    // Unit 0 is made active again so later texture binds do not replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    if (active) {
        // The same lower limit as in Fit, so the distance given to the shader matches the fitted
        // one; 100 passes 85 and 100.
        float d = std::max(lighting.shadows.distance, 1.0f);
        s.Set("uShadowMatrix", shadowMatrix);
        s.Set("uShadowParams",
              Vector4{std::clamp(lighting.shadows.strength, 0.0f, 1.0f), d * 0.85f, d, worldTexel});
        s.Set("uShadowTexel", 1.0f / float(resolution));
    }
}

}  // namespace engine::render_internal
