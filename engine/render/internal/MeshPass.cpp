// MeshPass: queueing, ordering and drawing a camera's meshes, outlines and sky.
#include "engine/render/internal/MeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/internal/ShadowPass.h"

namespace engine::render_internal {

namespace {

// Turns one camera's queued meshes into sorted, instanced draw calls. The Queue calls cull each
// item and build its sort key and instance data, then Gather() sorts the three queues and appends
// their data to one instance array. The Draw calls walk the same queues, finding their data by
// offsets that follow from queue sizes, so nothing may be queued or cleared between Gather() and
// the last draw. Gather() also forgets which programs have this pass's uniforms, so it has to run
// once per camera before drawing. Programs are compiled on demand from shared sources plus
// #defines, and activeMesh tracks the bound one.
constexpr float kLargeRadius = 20.0f;  // metres

void Put(float* dst, const Color& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

}  // namespace

// GLSL wants #version ahead of any other code, so the functions go in right after the first
// newline. The source must therefore open with its version line.
std::string WithGradeFunctions(const char* fragment) {
    std::string fs = fragment;
    size_t line = fs.find('\n') + 1;
    fs.insert(line, shaders::kGradeFunctions);
    return fs;
}

bool MeshPass::Init(std::string* error) {
    if (!OutlineProgram(true, error)) return false;
    skyShader =
        Shader::Compile("sky", shaders::kSkyVertex, WithGradeFunctions(shaders::kSkyFragment).c_str(), error);
    if (!skyShader) return false;
    // The default quality's (shadows, grading folded in) are built now, the rest on first use.
    for (unsigned variant : {kVariantLit | kVariantShadows | kVariantGrade, kVariantGrade}) {
        // A local log is passed so that a failed build is returned through *error instead of being
        // written to the log by MeshProgram().
        std::string log;
        if (!MeshProgram(variant, &log)) {
            if (error) *error = log;
            return false;
        }
    }
    return true;
}

void MeshPass::QueueMesh(GpuResources& resources, FrameView& view, uint32_t mesh, const Matrix4x4& model,
                         const MaterialParams& material, const MaterialPropertyBlock* overrides,
                         bool castsShadow) {
    GpuMesh* gpu = resources.MeshOf(mesh);
    if (!gpu) return;
    // Culled meshes leave the queue here, so they are missing from Opaque() as well as from the
    // draws.
    if (!SphereInside(view.frustum, gpu->boundsCentre, gpu->boundsRadius, model)) {
        ++view.stats.culled;
        return;
    }
    MeshItem item;
    // The radius grows by the model's largest scale, so the sphere still covers a mesh scaled
    // unevenly.
    item.radius = gpu->boundsRadius * MaxScale(model);
    // shadowMesh keeps the mesh as asked for, while item.mesh may be swapped for a coarser level
    // below.
    item.shadowMesh = mesh;
    item.mesh = mesh;
    if (gpu->coarser) {
        // Metres per pixel at the bounding sphere's depth (or across an orthographic view).
        Vector3 c = model.MultiplyPoint3x4(gpu->boundsCentre);
        // An orthographic view shrinks nothing with distance, so depth 1 makes the quotient below
        // the same everywhere. In perspective, depth 50 with 1000 pixels per radian gives 0.05
        // metres per pixel.
        float depth = view.orthographic ? 1.0f : Vector3::Dot(c - view.cameraPos, view.cameraForward);
        // A camera level with the sphere or inside it (depth <= radius) keeps the full mesh, and a
        // zero pixelsPerRadian never reaches the division.
        if ((view.orthographic || depth > item.radius) && view.pixelsPerRadian > 0)
            item.mesh = resources.DetailLevel(mesh, item.radius, depth / view.pixelsPerRadian);
    }
    item.texture = std::max(material.textureId, 0);
    item.mode = material.mode;
    item.doubleSided = material.doubleSided;
    item.mirrored = IsMirrored(model);
    item.castsShadow = castsShadow;
    // Large meshes (ground, merged scenery) after the rest: what stands on them hides more of
    // them from shading that way.
    item.key = (item.radius >= kLargeRadius ? uint64_t(1) << 63 : 0) | (uint64_t(item.mesh) << 32) |
               (uint64_t(uint32_t(item.texture) & 0xFFFFFF) << 8) | (uint64_t(material.mode) << 2) |
               (item.mirrored ? 2u : 0u) | (material.doubleSided ? 1u : 0u);
    std::memcpy(item.data.model, model.data(), sizeof(item.data.model));
    // Colours resolve per item and travel as instance data, so differing overrides do not split a
    // batch.
    Color color = overrides ? overrides->ResolveColor(material) : material.color;
    Color emission = overrides ? overrides->ResolveEmission(material) : material.emission;
    Put(item.data.color, color);
    Put(item.data.emission, emission);
    ++view.stats.meshDraws;
    Vector3 p{model.m[12], model.m[13], model.m[14]};
    // Depth is the view-space z of the model's origin, not of its bounds, and a larger value is
    // farther away. Gather() sorts by it.
    item.depth = view.camera.view.MultiplyPoint3x4(p).z;
    if (material.IsTransparent())
        transparent.push_back(item);
    else
        opaque.push_back(item);
}

void MeshPass::QueueOutline(GpuResources& resources, const FrameView& view, uint32_t mesh,
                            const Matrix4x4& model, Color color, float widthPixels) {
    GpuMesh* gpu = resources.MeshOf(mesh);
    // An unknown mesh or a width of zero or less queues nothing, and neither counts as culled.
    if (!gpu || widthPixels <= 0) return;
    if (!SphereInside(view.frustum, gpu->boundsCentre, gpu->boundsRadius, model)) return;
    MeshItem item{};
    item.mesh = mesh;
    item.mirrored = IsMirrored(model);
    // Only mesh and mirroring split outline batches, as colour and width are per instance.
    item.key = (uint64_t(mesh) << 32) | (item.mirrored ? 2u : 0u);
    std::memcpy(item.data.model, model.data(), sizeof(item.data.model));
    Put(item.data.color, color);
    // The outline's width in pixels travels in the first emission component, which outlines do not
    // use for a colour.
    item.data.emission[0] = widthPixels;
    outlines.push_back(item);
}

void MeshPass::Gather(std::vector<InstanceData>& instances) {
    // Batches stay together; inside one, near to far, so the depth test spares what is hidden.
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    // Outlines have no depth order. The stable sort keeps those with equal keys in the order they
    // were queued.
    std::stable_sort(outlines.begin(), outlines.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.key < b.key; });
    // Here depth alone decides, since blending needs far to near. Equal keys form a batch only
    // where they happen to be neighbours.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    // This order fixes the bases the draws use. With 10 opaque items and 3 outlines, outlines
    // start at 10 and transparent items at 13.
    for (auto* list : {&opaque, &outlines, &transparent})
        for (const MeshItem& item : *list) instances.push_back(item.data);
    // The camera, lights and shadows may differ in the next pass, so each variant must be given
    // its uniforms again.
    meshUniformsSet = 0;
    activeMesh = nullptr;
}

void MeshPass::Clear() {
    opaque.clear();
    outlines.clear();
    transparent.clear();
}

unsigned MeshPass::VariantOf(bool lit, bool textured, bool shadows, bool soft, bool points, bool grade) {
    // Unlit programs ignore shadows and point lights, so those share one variant.
    unsigned v = (lit ? kVariantLit : 0) | (textured ? kVariantTextured : 0) | (grade ? kVariantGrade : 0);
    // Soft counts only along with shadows. Lit, textured, soft shadows give 1 + 2 + 4 + 16 = 23,
    // while the same flags unlit give just 2.
    if (lit)
        v |= (shadows ? kVariantShadows | (soft ? kVariantSoftShadows : 0) : 0) |
             (points ? kVariantPoints : 0);
    return v;
}

Shader* MeshPass::MeshProgram(unsigned variant, std::string* error) {
    // Six variant bits index the 64 slots directly, and the mask keeps the index inside the array.
    std::unique_ptr<Shader>& slot = meshPrograms[variant & 63];
    if (slot) return slot.get();
    // The version line comes first and the #defines before the shared source, which picks its
    // branches by them.
    std::string fs = "#version 330 core\n";
    if (variant & kVariantLit) fs += "#define LIT\n";
    if (variant & kVariantTextured) fs += "#define TEXTURED\n";
    if (variant & kVariantShadows) fs += "#define SHADOWS\n";
    if (variant & kVariantSoftShadows) fs += "#define SOFT_SHADOWS\n";
    if (variant & kVariantPoints) fs += "#define POINT_LIGHTS\n";
    if (variant & kVariantGrade) fs += std::string("#define GRADE\n") + shaders::kGradeFunctions;
    fs += shaders::kMeshFragment;
    std::string log;
    std::string vs = "#version 330 core\n";
    // Of the switches, the vertex stage is given only SHADOWS. The fragment stage defines it under
    // the same bit, so the two stages stay in step.
    if (variant & kVariantShadows) vs += "#define SHADOWS\n";
    vs += shaders::kMeshVertex;
    slot = Shader::Compile("mesh", vs.c_str(), fs.c_str(), &log);
    if (!slot) {
        if (error)
            *error = log;
        else if (!meshProgramFailed)
            Log::Error("Renderer: " + log + "; meshes needing it are not drawn");
        meshProgramFailed = true;
    }
    return slot.get();
}

// Returns the cached program, or builds it on the first call for this grading. A failure is
// remembered per grading, so later calls return null at once without another build or message.
// Init() builds only the graded one.
Shader* MeshPass::OutlineProgram(bool grade, std::string* error) {
    std::unique_ptr<Shader>& slot = outlinePrograms[grade ? 1 : 0];
    bool& failed = outlineProgramFailed[grade ? 1 : 0];
    if (slot || failed) return slot.get();
    std::string fs = "#version 330 core\n";
    if (grade) fs += std::string("#define GRADE\n") + shaders::kGradeFunctions;
    fs += shaders::kOutlineFragment;
    std::string log;
    slot = Shader::Compile("outline", shaders::kOutlineVertex, fs.c_str(), &log);
    if (!slot) {
        if (error)
            *error = log;
        else
            Log::Error("Renderer: " + log + "; outlines are not drawn");
        failed = true;
    }
    return slot.get();
}

Shader* MeshPass::UseMeshProgram(const LightingParams& lighting, const FrameView& view,
                                 const ShadowPass& shadow, bool lit, bool textured) {
    bool points = !lighting.pointLights.empty();
    unsigned variant = VariantOf(lit, textured, shadow.Active(), lighting.shadows.soft, points, view.grades);
    Shader* s = MeshProgram(variant);
    if (!s) return nullptr;
    // Skipping Use() is right only while activeMesh is truly bound, which is why passes that bind
    // another program set it to null.
    if (s != activeMesh) s->Use();
    activeMesh = s;
    // Uniform values stay with their program, so one upload per variant and pass is enough. The
    // mask needs 64 bits: lit, shadows and grading make variant 37, beyond a 32-bit shift.
    if (!(meshUniformsSet & (uint64_t(1) << variant))) {
        SetMeshUniforms(*s, lighting, view, shadow);
        meshUniformsSet |= uint64_t(1) << variant;
    }
    return s;
}

// Uploads what is the same for every batch of the pass. The program must already be in use, since
// the glUniform calls write to the bound one.
void MeshPass::SetMeshUniforms(Shader& s, const LightingParams& lighting, const FrameView& view,
                               const ShadowPass& shadow) {
    s.Set("uViewProj", view.viewProj);
    s.Set("uTexture", 0);
    s.Set("uCameraPos", view.cameraPos);
    Vector3 dir = lighting.sun.direction.normalized();
    // A sun without a direction shines straight down.
    if (dir == Vector3::zero()) dir = Vector3::down();
    s.Set("uLightDir", dir);
    s.SetRgb("uLightColor", lighting.sun.color * lighting.sun.intensity);
    s.SetRgb("uAmbient", lighting.ambient);
    s.Set("uSpecular", lighting.specular);
    s.Set("uShininess", std::max(lighting.shininess, 1.0f));
    // Lights past kMaxPointLights are dropped in list order, not by distance or brightness.
    int count = std::min(int(lighting.pointLights.size()), LightingParams::kMaxPointLights);
    s.Set("uPointCount", count);
    // Both arrays are uploaded at full size, so the zero fill gives unused entries defined values.
    float posRange[4 * LightingParams::kMaxPointLights] = {};
    float colors[3 * LightingParams::kMaxPointLights] = {};
    for (int i = 0; i < count; ++i) {
        const PointLightParams& p = lighting.pointLights[i];
        posRange[i * 4 + 0] = p.position.x;
        posRange[i * 4 + 1] = p.position.y;
        posRange[i * 4 + 2] = p.position.z;
        // A zero or negative range becomes 0.001, so the shader gets a positive one.
        posRange[i * 4 + 3] = std::max(p.range, 1e-3f);
        // Intensity is multiplied in here, so the shader gets a single colour per light.
        colors[i * 3 + 0] = p.color.r * p.intensity;
        colors[i * 3 + 1] = p.color.g * p.intensity;
        colors[i * 3 + 2] = p.color.b * p.intensity;
    }
    glUniform4fv(s.Location("uPointPosRange"), LightingParams::kMaxPointLights, posRange);
    glUniform3fv(s.Location("uPointColor"), LightingParams::kMaxPointLights, colors);
    SetFog(s, lighting.fog);
    view.SetGrade(s);
    shadow.SetUniforms(s, lighting);
}

void MeshPass::DrawList(std::vector<MeshItem>& list, size_t base, bool meshPass,
                        const LightingParams* lighting, FrameView& view, GpuResources& resources,
                        const ShadowPass* shadow, bool instanced) {
    // Each turn takes the run [i, j) of equal keys as one batch. Keys A, A, B with base 10 draw
    // instances 10 to 11, then 12.
    for (size_t i = 0; i < list.size();) {
        size_t j = i + 1;
        while (j < list.size() && list[j].key == list[i].key) ++j;
        const MeshItem& item = list[i];
        GpuMesh* mesh = resources.MeshOf(item.mesh);
        // A mesh that can no longer be found skips its whole batch, and i still moves on to the
        // next.
        if (mesh) {
            // Clockwise triangles face front. A mirroring transform reverses the winding, so the
            // front face is flipped to keep culling the right side.
            glFrontFace(item.mirrored ? GL_CCW : GL_CW);
            if (meshPass) {
                bool lit = item.mode == MaterialParams::Lit || item.mode == MaterialParams::Transparent;
                int blend = item.mode == MaterialParams::Additive ? 2
                            : (item.mode == MaterialParams::Transparent ||
                               item.mode == MaterialParams::TransparentUnlit)
                                ? 1
                                : 0;
                // lighting and shadow are dereferenced here, so they may be null only when
                // meshPass is false, as for outlines.
                Shader* program = UseMeshProgram(*lighting, view, *shadow, lit, item.texture > 0);
                if (!program) {
                    i = j;
                    continue;
                }
                program->Set("uBlend", blend);
                // Additive sums source and target. The other modes blend colour by alpha and
                // accumulate coverage in the target's alpha: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
                // 0.75. With GL_BLEND off, as for opaque meshes, neither has an effect.
                if (blend == 2)
                    glBlendFunc(GL_ONE, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                if (item.doubleSided)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, resources.TextureName(item.texture));
            }
            resources.DrawInstances(*mesh, base + i, j - i, instanced, view.stats);
        }
        i = j;
    }
}

void MeshPass::DrawOpaque(const LightingParams& lighting, FrameView& view, GpuResources& resources,
                          const ShadowPass& shadow, bool instanced) {
    // An empty queue returns before any GL state is touched.
    if (opaque.empty()) return;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawList(opaque, 0, true, &lighting, view, resources, &shadow, instanced);
}

void MeshPass::DrawOutlines(FrameView& view, GpuResources& resources, bool instanced) {
    if (outlines.empty()) return;
    Shader* program = OutlineProgram(view.grades);
    if (!program) return;
    // Inverted hull: only the back faces of the pushed-out shell survive, around the silhouette.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    program->Use();
    view.SetGrade(*program);
    // The outline program is bound now, so the next mesh batch must call Use() again.
    activeMesh = nullptr;
    program->Set("uViewProj", view.viewProj);
    Rect vp = view.Viewport();
    program->Set("uViewport", Vector2{vp.width, vp.height});
    DrawList(outlines, opaque.size(), false, nullptr, view, resources, nullptr, instanced);
    // Mesh batches only switch culling on and off and count on GL_BACK being the culled side.
    glCullFace(GL_BACK);
}

void MeshPass::DrawTransparent(const LightingParams& lighting, FrameView& view, GpuResources& resources,
                               const ShadowPass& shadow, bool instanced) {
    if (transparent.empty()) return;
    glEnable(GL_BLEND);
    // Transparent meshes are still tested against opaque depth but write none, so they cannot hide
    // one another.
    glDepthMask(GL_FALSE);
    activeMesh = nullptr;
    DrawList(transparent, opaque.size() + outlines.size(), true, &lighting, view, resources, &shadow,
             instanced);
    // Depth writes go back on because glClear obeys the mask, and a later depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
}

// Dereferences skyShader unchecked, so Init() must have succeeded.
void MeshPass::DrawSky(const SkyParams& sky, FrameView& view, GpuResources& resources) {
    Rect vp = view.Viewport();
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a fragment at exactly the cleared far depth pass, where LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Shader& s = *skyShader;
    s.Use();
    view.SetGrade(s);
    activeMesh = nullptr;
    s.Set("uInvViewProj", view.viewProj.inverse());
    s.Set("uCameraPos", view.cameraPos);
    s.Set("uForward", view.cameraForward);
    s.Set("uOrthographic", view.orthographic ? 1 : 0);
    // Rounded as BindCamera() rounds the GL viewport, so a fractional rectangle matches the pixels
    // drawn.
    s.Set("uViewport",
          Vector4{std::round(vp.x), std::round(vp.y), std::round(vp.width), std::round(vp.height)});
    s.SetRgb("uTop", sky.top);
    s.SetRgb("uHorizon", sky.horizon);
    s.SetRgb("uBottom", sky.bottom);
    s.Set("uSunDir", sky.sunDirection.normalized());
    // The size is an angle in degrees, capped at 45, and passed on as a cosine: 60 is cut to 45
    // and gives about 0.707. Zero or less gives 1, the cosine of no angle at all.
    s.Set("uSunCos", sky.sunSize > 0 ? std::cos(std::min(sky.sunSize, 45.0f) * Mathf::Deg2Rad) : 1.0f);
    s.SetRgb("uSunColor", sky.sunColor);
    s.Set("uClouds", std::clamp(sky.clouds, 0.0f, 1.0f));
    s.SetRgb("uCloudColor", sky.cloudColor);
    s.Set("uRotation", sky.rotation * Mathf::Deg2Rad);
    // The core profile draws nothing without a bound vertex array, even when no attributes are
    // read.
    glBindVertexArray(resources.EmptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++view.stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::render_internal
