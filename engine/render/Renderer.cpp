// Renderer: GL resources, the per-camera draw queues and their flush, post-processing and 2D.
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool instanceArrays = false;  // whether the VAO currently reads instance data from a buffer
    Vector3 boundsCentre;         // bounding sphere in mesh space, for frustum culling
    float boundsRadius = 0;
    uint32_t coarser = 0;         // a cheaper stand-in, drawn while the bounding sphere looks small
    float coarserBelow = 0;       // radius in pixels (or shadow-map texels) under which it is used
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
    float depth;  // view-space z, for back-to-front order
    InstanceData data;
};

struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct SpriteBatch {
    size_t first, count;
    int texture;
    bool additive;
};

struct GpuVertex2D {
    float x, y, u, v, r, g, b, a;
};

struct Batch2D {
    size_t first, count;
    GLuint texture;
    bool clipped;
    Rect clip;
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    GLenum format = 0;
};

// Colour and depth/stencil renderbuffers with several samples per pixel; resolved by a blit.
struct MultisampleTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;  // samples as asked
    int granted = 0;                         // as the driver allocated them (it may round up)
    GLenum format = 0;
};

// Vertex layout of uploaded meshes: the MeshData vertex plus the welded normal the outline uses.
struct GpuVertex {
    float position[3], normal[3], uv[2], color[4], smooth[3];
};

void Put(float* dst, const Color& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

bool IsMirrored(const Matrix4x4& m) {
    Vector3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    return Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0;
}

}  // namespace

struct Renderer::Impl {
    GraphicsContext* context = nullptr;
    // Mesh programs by variant bits (kVariantLit | ...), built on first use.
    static constexpr unsigned kVariantLit = 1, kVariantTextured = 2, kVariantShadows = 4, kVariantPoints = 8,
                              kVariantSoftShadows = 16, kVariantGrade = 32;
    std::unique_ptr<Shader> meshPrograms[64];
    // The final pass by variant: bloom (1), edge smoothing (2).
    std::unique_ptr<Shader> compositePrograms[4];
    uint64_t meshUniformsSet = 0;  // variants given this camera pass's uniforms, by bit
    Shader* activeMesh = nullptr;
    bool meshProgramFailed = false;
    std::unique_ptr<Shader> outlineShader, spriteShader, shader2D, brightShader, blurShader,
        shadowShader, skyShader;
    // Sun shadow map (depth texture with comparison), and a 1x1 stand-in bound while shadows are off.
    GLuint shadowFbo = 0, shadowMap = 0, noShadowMap = 0;
    int shadowResolution = 0;
    bool shadowActive = false;
    Matrix4x4 shadowMatrix, shadowViewProj;
    float shadowWorldTexel = 0;
    struct CasterRun {
        uint32_t mesh;
        size_t first, count;  // in the instance data
    };
    std::vector<CasterRun> casterRuns;
    std::vector<std::pair<uint32_t, uint32_t>> casterOrder;  // mesh drawn, index in opaque
    float pixelsPerRadian = 0;  // the current camera's pixels per unit of tan(angle), for detail levels

    std::vector<GpuMesh> meshes;  // index = id - 1; destroyed entries have vao == 0
    std::map<PrimitiveType, MeshHandle> primitives;
    std::vector<GpuTexture> textures;  // index = id - 1
    GLuint whiteTexture = 0;
    int softParticle = 0;

    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    size_t spriteCapacity = 0;
    GLuint vao2D = 0, vbo2D = 0;
    size_t capacity2D = 0;
    GLuint emptyVao = 0;

    std::unique_ptr<Font> font;
    bool fontFailed = false;
    GLuint atlasTexture = 0;
    uint64_t atlasVersion = 0;
    int atlasSize = 0;

    Target output;  // own final target (windows only; offscreen draws into the context's FBO)
    Target scene;   // HDR target the cameras draw into while post-processing is on
    Target bloomA, bloomB;
    MultisampleTarget msaa;  // what the cameras draw into while anti-aliasing is on
    int maxSamples = 0;
    bool warnedMultisample = false;

    // Frame state.
    bool inFrame = false;
    bool frameUsesPost = false;
    // The final pass would only grade and vignette: the 3D passes do it as they draw instead.
    bool frameGrades = false;
    PostProcessParams grade;
    bool skyPending = false;  // this camera clears to the sky, drawn behind its opaque meshes
    SkyParams skyColors;
    int frameSamples = 0;  // > 1 while this frame's cameras draw into msaa
    bool warnedOutsideFrame = false;
    int width = 0, height = 0;
    int frameX = 0, frameY = 0;  // where the frame lands in the window (bars beside it)
    CameraParams camera;
    Matrix4x4 viewProj;
    Vector3 cameraPos, cameraRight, cameraUp, cameraForward;
    bool orthographic = false;
    Vector4 frustum[6];  // inward-facing planes (xyz normal, w offset) of the current camera

    // Follows the mesh's chain of coarser stand-ins while the bounding sphere (radius in metres)
    // spans fewer than their threshold in units of metresPerUnit.
    uint32_t DetailLevel(uint32_t id, float radius, float metresPerUnit) {
        if (metresPerUnit <= 0) return id;
        float size = radius / metresPerUnit;
        for (int guard = 0; guard < 8; ++guard) {
            const GpuMesh* m = MeshOf(id);
            if (!m || !m->coarser || size >= m->coarserBelow || !MeshOf(m->coarser)) break;
            id = m->coarser;
        }
        return id;
    }

    static float MaxScale(const Matrix4x4& model) {
        auto length = [&](int col) {
            return Vector3{model.m[col * 4], model.m[col * 4 + 1], model.m[col * 4 + 2]}.magnitude();
        };
        return std::max({length(0), length(1), length(2)});
    }

    // Conservative: only meshes whose bounding sphere lies wholly outside one plane are dropped.
    bool Visible(const GpuMesh& mesh, const Matrix4x4& model) const { return Inside(frustum, mesh, model); }

    static bool Inside(const Vector4 (&planes)[6], const GpuMesh& mesh, const Matrix4x4& model) {
        Vector3 c = model.MultiplyPoint3x4(mesh.boundsCentre);
        auto length = [&](int col) {
            return Vector3{model.m[col * 4], model.m[col * 4 + 1], model.m[col * 4 + 2]}.magnitude();
        };
        float r = mesh.boundsRadius * std::max({length(0), length(1), length(2)});
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }

    // Clip-space planes read off the rows of a view-projection matrix (-w <= x, y, z <= w).
    static void ExtractPlanes(const Matrix4x4& vp, Vector4 (&out)[6]) {
        auto row = [&](int r) { return Vector4{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float len = Vector3{planes[i].x, planes[i].y, planes[i].z}.magnitude();
            out[i] = len > 0 ? planes[i] / len : planes[i];
        }
    }

    std::vector<MeshItem> opaque, outlines, transparent;
    std::vector<InstanceData> instances;
    std::vector<uint32_t> order;
    std::vector<SpriteVertex> spriteVertices;
    std::vector<SpriteBatch> spriteBatches;
    std::vector<GpuVertex2D> vertices2D;
    std::vector<Batch2D> batches2D;
    std::vector<Rect> clipStack;
    FrameStats stats;

    GLuint TextureName(int id) const {
        if (id <= 0 || size_t(id) > textures.size() || !textures[id - 1].name) return whiteTexture;
        return textures[id - 1].name;
    }
    GpuMesh* MeshOf(uint32_t id) {
        if (id == 0 || id > meshes.size() || !meshes[id - 1].vao) return nullptr;
        return &meshes[id - 1];
    }
    GLuint OutputFbo() const { return context->IsOffscreen() ? context->OutputFramebuffer() : output.fbo; }
    // Where the 3D passes end up once resolved: the post-processing input, else the output.
    GLuint SceneFbo() const { return frameUsesPost ? scene.fbo : OutputFbo(); }
    GLuint CameraFbo() const { return frameSamples > 1 ? msaa.fbo : SceneFbo(); }

    static void DeleteTarget(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = Target{};
    }

    // (Re)allocates a colour texture target, with depth/stencil when asked.
    static void EnsureTarget(Target& t, int w, int h, GLenum format, bool withDepth) {
        if (t.fbo && t.width == w && t.height == h && t.format == format) return;
        DeleteTarget(t);
        t.width = w;
        t.height = h;
        t.format = format;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, GL_RGBA,
                     format == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
    }

    static void DeleteTarget(MultisampleTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        GLuint buffers[] = {t.color, t.depth};
        glDeleteRenderbuffers(2, buffers);
        t = MultisampleTarget{};
    }

    // (Re)allocates msaa; false (and no target) when the driver cannot make it complete, which is
    // remembered so a refused size is not retried every frame. The colour format must equal the
    // resolve target's, as a multisample blit demands.
    bool EnsureMultisample(int w, int h, GLenum format, int samples) {
        if (msaa.width == w && msaa.height == h && msaa.format == format && msaa.samples == samples)
            return msaa.fbo != 0;
        DeleteTarget(msaa);
        msaa.width = w;
        msaa.height = h;
        msaa.format = format;
        msaa.samples = samples;
        glGenRenderbuffers(1, &msaa.color);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &msaa.granted);
        glGenRenderbuffers(1, &msaa.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &msaa.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
        DeleteTarget(msaa);
        msaa = MultisampleTarget{0, 0, 0, w, h, samples, 0, format};
        return false;
    }

    // Averages the samples into the scene (or output) target. Whole frame, scissor off: blits obey it.
    void ResolveMultisample() {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SceneFbo());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, SceneFbo());
    }

    void SetInstanceArrays(GpuMesh& mesh, bool enabled, size_t firstInstance) {
        if (enabled) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const char* base = reinterpret_cast<const char*>(firstInstance * sizeof(InstanceData));
            for (unsigned c = 0; c < 4; ++c)
                glVertexAttribPointer(shaders::kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      base + c * 16);
            glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  base + offsetof(InstanceData, color));
            glVertexAttribPointer(shaders::kInstanceEmission, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  base + offsetof(InstanceData, emission));
        }
        if (mesh.instanceArrays == enabled) return;
        for (unsigned a = shaders::kModel0; a <= shaders::kInstanceEmission; ++a) {
            if (enabled)
                glEnableVertexAttribArray(a);
            else
                glDisableVertexAttribArray(a);
        }
        mesh.instanceArrays = enabled;
    }

    // Draws count instances starting at first in the instance buffer (already uploaded).
    void DrawInstances(GpuMesh& mesh, size_t first, size_t count, bool instanced) {
        glBindVertexArray(mesh.vao);
        if (instanced) {
            SetInstanceArrays(mesh, true, first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
            ++stats.drawCalls;
        } else {
            // The same shader with the per-instance inputs as constant attribute values.
            SetInstanceArrays(mesh, false, 0);
            for (size_t i = first; i < first + count; ++i) {
                const InstanceData& d = instances[i];
                for (unsigned c = 0; c < 4; ++c) glVertexAttrib4fv(shaders::kModel0 + c, d.model + c * 4);
                glVertexAttrib4fv(shaders::kInstanceColor, d.color);
                glVertexAttrib4fv(shaders::kInstanceEmission, d.emission);
                glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
                ++stats.drawCalls;
            }
        }
        stats.triangles += int(count) * (mesh.indexCount / 3);
    }

    void UploadInstances() {
        if (instances.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        size_t bytes = instances.size() * sizeof(InstanceData);
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        } else {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
    }

    static void UploadStream(GLuint vbo, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    }

    // Unlit programs ignore shadows and point lights, so those share one variant.
    static unsigned VariantOf(bool lit, bool textured, bool shadows, bool soft, bool points, bool grade) {
        unsigned v = (lit ? kVariantLit : 0) | (textured ? kVariantTextured : 0) | (grade ? kVariantGrade : 0);
        if (lit) v |= (shadows ? kVariantShadows | (soft ? kVariantSoftShadows : 0) : 0) | (points ? kVariantPoints : 0);
        return v;
    }

    Shader* CompositeProgram(bool bloom, bool smoothing, std::string* error = nullptr) {
        std::unique_ptr<Shader>& slot = compositePrograms[(bloom ? 1 : 0) | (smoothing ? 2 : 0)];
        if (slot) return slot.get();
        std::string fs = "#version 330 core\n";
        if (bloom) fs += "#define BLOOM\n";
        if (smoothing) fs += "#define EDGE_SMOOTHING\n";
        fs += shaders::kCompositeFragment;
        std::string log;
        slot = Shader::Compile("post-composite", shaders::kFullscreenVertex, fs.c_str(), &log);
        if (!slot) {
            if (error)
                *error = log;
            else
                Log::Error("Renderer: " + log);
        }
        return slot.get();
    }

    Shader* MeshProgram(unsigned variant, std::string* error = nullptr) {
        std::unique_ptr<Shader>& slot = meshPrograms[variant & 63];
        if (slot) return slot.get();
        std::string fs = "#version 330 core\n";
        if (variant & kVariantLit) fs += "#define LIT\n";
        if (variant & kVariantTextured) fs += "#define TEXTURED\n";
        if (variant & kVariantShadows) fs += "#define SHADOWS\n";
        if (variant & kVariantSoftShadows) fs += "#define SOFT_SHADOWS\n";
        if (variant & kVariantPoints) fs += "#define POINT_LIGHTS\n";
        if (variant & kVariantGrade) fs += std::string("#define GRADE\n") + shaders::kGradeFunctions;
        fs += shaders::kMeshFragment;
        std::string log;
        slot = Shader::Compile("mesh", shaders::kMeshVertex, fs.c_str(), &log);
        if (!slot) {
            if (error)
                *error = log;
            else if (!meshProgramFailed)
                Log::Error("Renderer: " + log + "; meshes needing it are not drawn");
            meshProgramFailed = true;
        }
        return slot.get();
    }

    // Binds the program a batch needs, giving it this pass's uniforms on its first use.
    Shader* UseMeshProgram(const LightingParams& lighting, bool lit, bool textured) {
        bool points = !lighting.pointLights.empty();
        unsigned variant = VariantOf(lit, textured, shadowActive, lighting.shadows.soft, points, frameGrades);
        Shader* s = MeshProgram(variant);
        if (!s) return nullptr;
        if (s != activeMesh) s->Use();
        activeMesh = s;
        if (!(meshUniformsSet & (uint64_t(1) << variant))) {
            SetMeshUniforms(*s, lighting);
            meshUniformsSet |= uint64_t(1) << variant;
        }
        return s;
    }

    void SetMeshUniforms(Shader& s, const LightingParams& lighting) {
        s.Set("uViewProj", viewProj);
        s.Set("uTexture", 0);
        s.Set("uCameraPos", cameraPos);
        Vector3 dir = lighting.sun.direction.normalized();
        if (dir == Vector3::zero()) dir = Vector3::down();
        s.Set("uLightDir", dir);
        s.SetRgb("uLightColor", lighting.sun.color * lighting.sun.intensity);
        s.SetRgb("uAmbient", lighting.ambient);
        s.Set("uSpecular", lighting.specular);
        s.Set("uShininess", std::max(lighting.shininess, 1.0f));
        int count = std::min(int(lighting.pointLights.size()), LightingParams::kMaxPointLights);
        s.Set("uPointCount", count);
        float posRange[4 * LightingParams::kMaxPointLights] = {};
        float colors[3 * LightingParams::kMaxPointLights] = {};
        for (int i = 0; i < count; ++i) {
            const PointLightParams& p = lighting.pointLights[i];
            posRange[i * 4 + 0] = p.position.x;
            posRange[i * 4 + 1] = p.position.y;
            posRange[i * 4 + 2] = p.position.z;
            posRange[i * 4 + 3] = std::max(p.range, 1e-3f);
            colors[i * 3 + 0] = p.color.r * p.intensity;
            colors[i * 3 + 1] = p.color.g * p.intensity;
            colors[i * 3 + 2] = p.color.b * p.intensity;
        }
        glUniform4fv(s.Location("uPointPosRange"), LightingParams::kMaxPointLights, posRange);
        glUniform3fv(s.Location("uPointColor"), LightingParams::kMaxPointLights, colors);
        SetFog(s, lighting.fog);
        SetGrade(s);
        // A depth-comparison sampler must never share a unit with a colour one, so unit 1 always
        // holds a depth texture, the real map or a stand-in.
        s.Set("uShadowMap", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowActive ? shadowMap : noShadowMap);
        glActiveTexture(GL_TEXTURE0);
        if (shadowActive) {
            float d = std::max(lighting.shadows.distance, 1.0f);
            s.Set("uShadowMatrix", shadowMatrix);
            s.Set("uShadowParams",
                  Vector4{std::clamp(lighting.shadows.strength, 0.0f, 1.0f), d * 0.85f, d, shadowWorldTexel});
            s.Set("uShadowTexel", 1.0f / float(shadowResolution));
        }
    }

    // Programs with kGradeFunctions: this frame's grading, or none (weight 0 leaves colours alone).
    void SetGrade(Shader& s) const {
        if (frameGrades)
            s.Set("uGradeA", Vector4{grade.exposure, grade.contrast, grade.saturation,
                                     std::clamp(grade.weight, 0.0f, 1.0f)});
        else
            s.Set("uGradeA", Vector4{1, 1, 1, 0});
        const Color& t = frameGrades ? grade.tint : Color::white();
        s.Set("uGradeB", Vector4{t.r, t.g, t.b, frameGrades ? std::clamp(grade.vignette, 0.0f, 1.0f) : 0.0f});
        s.Set("uTargetSize", Vector2{float(width), float(height)});
    }

    void SetFog(Shader& s, const FogParams& fog) {
        s.Set("uFog", Vector4{fog.start, fog.end, fog.enabled ? 1.0f : 0.0f, 0.0f});
        s.SetRgb("uFogColor", fog.color);
    }

    static GLuint MakeDepthTexture(int size) {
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

    void EnsureShadowMap(int resolution) {
        if (shadowFbo && shadowResolution == resolution) return;
        if (shadowMap) glDeleteTextures(1, &shadowMap);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        shadowResolution = resolution;
        shadowMap = MakeDepthTexture(resolution);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // Fits an orthographic sun view around the slice of the camera's view that receives shadows.
    // Returns false for cameras it cannot fit (orthographic ones).
    bool FitShadow(const LightingParams& lighting, Matrix4x4& lightViewProj) {
        if (orthographic) return false;
        const ShadowParams& sp = lighting.shadows;
        float d = std::max(sp.distance, 1.0f);
        float tanX = 1.0f / camera.projection(0, 0), tanY = 1.0f / camera.projection(1, 1);
        float k = tanX * tanX + tanY * tanY;
        // Smallest sphere around the slice from the eye to depth d (apex plus the four far corners).
        float c = std::min(d * (1 + k) * 0.5f, d);
        float r = std::max(c, std::sqrt((d - c) * (d - c) + d * d * k));
        Vector3 centre = cameraPos + cameraForward * c;
        Vector3 dir = lighting.sun.direction.normalized();
        if (dir == Vector3::zero()) dir = Vector3::down();
        Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
        // A fixed rotation with the centre snapped to whole texels keeps shadow edges from
        // crawling as the camera moves.
        Matrix4x4 view = Matrix4x4::LookAt(Vector3::zero(), dir, up);
        Vector3 lc = view.MultiplyPoint3x4(centre);
        float texel = 2 * r / float(shadowResolution);
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        const float casterReach = 50.0f;  // casters up to this far towards the sun still count
        Matrix4x4 proj =
            Matrix4x4::Ortho(lc.x - r, lc.x + r, lc.y - r, lc.y + r, lc.z - r - casterReach, lc.z + r);
        lightViewProj = proj * view;
        shadowMatrix =
            Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}) * lightViewProj;
        shadowWorldTexel = texel;
        return true;
    }

    // Fits the sun's view and appends the casters inside it to the instance data (after everything
    // else, so the other passes' offsets stay put). False when no shadow map is drawn this pass.
    bool PrepareShadowCasters(const LightingParams& lighting) {
        shadowActive = false;
        casterRuns.clear();
        if (!lighting.shadows.enabled || opaque.empty()) return false;
        EnsureShadowMap(std::clamp(lighting.shadows.resolution, 64, 4096));
        if (!FitShadow(lighting, shadowViewProj)) return false;
        Vector4 planes[6];
        ExtractPlanes(shadowViewProj, planes);
        for (const MeshItem& item : opaque) {
            const GpuMesh* mesh = MeshOf(item.mesh);
            Matrix4x4 model;
            std::memcpy(model.m, item.data.model, sizeof(model.m));
            if (!item.castsShadow || !mesh || !Inside(planes, *mesh, model)) continue;
            casterOrder.push_back(
                {DetailLevel(item.shadowMesh, item.radius, shadowWorldTexel), uint32_t(&item - opaque.data())});
        }
        // Grouped by the level drawn, which may differ from the one seen.
        std::stable_sort(casterOrder.begin(), casterOrder.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [meshId, index] : casterOrder) {
            if (casterRuns.empty() || casterRuns.back().mesh != meshId)
                casterRuns.push_back(CasterRun{meshId, instances.size(), 0});
            instances.push_back(opaque[index].data);
            ++casterRuns.back().count;
            ++stats.shadowCasters;
        }
        casterOrder.clear();
        return true;
    }

    void RenderShadowMap(bool instanced) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowResolution, shadowResolution);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);  // thin and open casters (planes, quads) cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        shadowShader->Use();
        shadowShader->Set("uLightViewProj", shadowViewProj);
        for (const CasterRun& run : casterRuns)
            if (GpuMesh* mesh = MeshOf(run.mesh)) DrawInstances(*mesh, run.first, run.count, instanced);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        BindCameraTarget();
        glEnable(GL_SCISSOR_TEST);
        shadowActive = true;
    }

    void BindCameraTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, CameraFbo());
        Rect vp = camera.viewport;
        if (vp.width <= 0 || vp.height <= 0) vp = Rect(0, 0, float(width), float(height));
        GLint x = GLint(std::lround(vp.x)), y = GLint(std::lround(vp.y));
        GLsizei w = GLsizei(std::lround(vp.width)), h = GLsizei(std::lround(vp.height));
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
    }

    void ClearCamera(const SkyParams& sky) {
        BindCameraTarget();
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLbitfield bits = 0;
        bool flatSky = false;
        if (camera.clear == CameraParams::Clear::ColorAndDepth && frameGrades) {
            // The clear colour must be graded like the rest: fill behind the meshes as the sky does.
            bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            flatSky = true;
        } else if (camera.clear == CameraParams::Clear::ColorAndDepth) {
            const Color& c = camera.clearColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        } else if (camera.clear == CameraParams::Clear::DepthOnly ||
                   camera.clear == CameraParams::Clear::Sky) {
            bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        if (bits) glClear(bits);
        skyPending = camera.clear == CameraParams::Clear::Sky || flatSky;
        skyColors = flatSky ? SkyParams{camera.clearColor, camera.clearColor, camera.clearColor} : sky;
    }

    void FlushCamera(const LightingParams& lighting, bool instanced);
    void DrawSky(const SkyParams& sky);
    void DrawSprites(const LightingParams& lighting);
    void RunPost(const PostProcessParams& post);
    void Draw2D();
    void PushQuad2D(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                    GLuint texture);
    void PushQuad2D(const Vector2 corners[4], float u0, float v0, float u1, float v1, Color c,
                    GLuint texture);
};

void Renderer::Impl::FlushCamera(const LightingParams& lighting, bool instanced) {
    BindCameraTarget();
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front
    glCullFace(GL_BACK);

    // Order everything once, gather instance data in draw order, upload once.
    instances.clear();
    // Batches stay together; inside one, near to far, so the depth test spares what is hidden.
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    });
    std::stable_sort(outlines.begin(), outlines.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.key < b.key; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    for (auto* list : {&opaque, &outlines, &transparent})
        for (const MeshItem& item : *list) instances.push_back(item.data);
    bool shadows = PrepareShadowCasters(lighting);
    UploadInstances();
    if (shadows) RenderShadowMap(instanced);

    size_t base = 0;
    auto drawList = [&](std::vector<MeshItem>& list, bool meshPass) {
        for (size_t i = 0; i < list.size();) {
            size_t j = i + 1;
            while (j < list.size() && list[j].key == list[i].key) ++j;
            const MeshItem& item = list[i];
            GpuMesh* mesh = MeshOf(item.mesh);
            if (mesh) {
                glFrontFace(item.mirrored ? GL_CCW : GL_CW);
                if (meshPass) {
                    bool lit = item.mode == MaterialParams::Lit || item.mode == MaterialParams::Transparent;
                    int blend = item.mode == MaterialParams::Additive ? 2
                                : (item.mode == MaterialParams::Transparent ||
                                   item.mode == MaterialParams::TransparentUnlit)
                                    ? 1
                                    : 0;
                    Shader* program = UseMeshProgram(lighting, lit, item.texture > 0);
                    if (!program) {
                        i = j;
                        continue;
                    }
                    program->Set("uBlend", blend);
                    if (blend == 2)
                        glBlendFunc(GL_ONE, GL_ONE);
                    else
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                            GL_ONE_MINUS_SRC_ALPHA);
                    if (item.doubleSided)
                        glDisable(GL_CULL_FACE);
                    else
                        glEnable(GL_CULL_FACE);
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, TextureName(item.texture));
                }
                DrawInstances(*mesh, base + i, j - i, instanced);
            }
            i = j;
        }
        base += list.size();
    };

    meshUniformsSet = 0;
    activeMesh = nullptr;
    if (!opaque.empty()) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        drawList(opaque, true);
    }
    if (!outlines.empty()) {
        // Inverted hull: only the back faces of the pushed-out shell survive, around the silhouette.
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        outlineShader->Use();
        SetGrade(*outlineShader);
        activeMesh = nullptr;
        outlineShader->Set("uViewProj", viewProj);
        Rect vp = camera.viewport;
        if (vp.width <= 0 || vp.height <= 0) vp = Rect(0, 0, float(width), float(height));
        outlineShader->Set("uViewport", Vector2{vp.width, vp.height});
        drawList(outlines, false);
        glCullFace(GL_BACK);
    }
    if (skyPending) {
        DrawSky(skyColors);
        skyPending = false;
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        activeMesh = nullptr;
        drawList(transparent, true);
        glDepthMask(GL_TRUE);
    }
    glFrontFace(GL_CW);
    DrawSprites(lighting);

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    opaque.clear();
    outlines.clear();
    transparent.clear();
    spriteVertices.clear();
    spriteBatches.clear();
}

void Renderer::Impl::DrawSky(const SkyParams& sky) {
    Rect vp = camera.viewport;
    if (vp.width <= 0 || vp.height <= 0) vp = Rect(0, 0, float(width), float(height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyShader->Use();
    SetGrade(*skyShader);
    activeMesh = nullptr;
    skyShader->Set("uInvViewProj", viewProj.inverse());
    skyShader->Set("uCameraPos", cameraPos);
    skyShader->Set("uForward", cameraForward);
    skyShader->Set("uOrthographic", orthographic ? 1 : 0);
    skyShader->Set("uViewport",
                   Vector4{std::round(vp.x), std::round(vp.y), std::round(vp.width), std::round(vp.height)});
    skyShader->SetRgb("uTop", sky.top);
    skyShader->SetRgb("uHorizon", sky.horizon);
    skyShader->SetRgb("uBottom", sky.bottom);
    skyShader->Set("uSunDir", sky.sunDirection.normalized());
    skyShader->Set("uSunCos", sky.sunSize > 0 ? std::cos(std::min(sky.sunSize, 45.0f) * Mathf::Deg2Rad) : 1.0f);
    skyShader->SetRgb("uSunColor", sky.sunColor);
    skyShader->Set("uClouds", std::clamp(sky.clouds, 0.0f, 1.0f));
    skyShader->SetRgb("uCloudColor", sky.cloudColor);
    skyShader->Set("uRotation", sky.rotation * Mathf::Deg2Rad);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawSprites(const LightingParams& lighting) {
    if (spriteBatches.empty()) return;
    UploadStream(spriteVbo, spriteCapacity, spriteVertices.data(),
                 spriteVertices.size() * sizeof(SpriteVertex));
    spriteShader->Use();
    spriteShader->Set("uViewProj", viewProj);
    spriteShader->Set("uTexture", 0);
    spriteShader->Set("uCameraPos", cameraPos);
    SetFog(*spriteShader, lighting.fog);
    SetGrade(*spriteShader);
    glBindVertexArray(spriteVao);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch& b : spriteBatches) {
        spriteShader->Set("uAdditive", b.additive ? 1 : 0);
        if (b.additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, TextureName(b.texture));
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++stats.drawCalls;
        stats.triangles += int(b.count / 3);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::RunPost(const PostProcessParams& post) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    if (post.bloom) {
        int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
        EnsureTarget(bloomA, bw, bh, GL_RGBA16F, false);
        EnsureTarget(bloomB, bw, bh, GL_RGBA16F, false);
        glViewport(0, 0, bw, bh);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        brightShader->Use();
        brightShader->Set("uScene", 0);
        brightShader->Set("uTexel", Vector2{1.0f / float(width), 1.0f / float(height)});
        brightShader->Set("uThreshold", post.bloomThreshold);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        blurShader->Use();
        blurShader->Set("uSource", 0);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
        blurShader->Set("uStep", Vector2{1.0f / float(bw), 0.0f});
        glBindTexture(GL_TEXTURE_2D, bloomA.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        blurShader->Set("uStep", Vector2{0.0f, 1.0f / float(bh)});
        glBindTexture(GL_TEXTURE_2D, bloomB.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls += 3;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    glViewport(0, 0, width, height);
    Shader* composite = CompositeProgram(post.bloom, post.edgeSmoothing);
    if (!composite) composite = CompositeProgram(false, false);  // built at start-up
    composite->Use();
    composite->Set("uScene", 0);
    composite->Set("uBloom", 1);
    composite->Set("uBloomIntensity", post.bloomIntensity);
    composite->Set("uWeight", std::clamp(post.weight, 0.0f, 1.0f));
    composite->Set("uVignette", std::clamp(post.vignette, 0.0f, 1.0f));
    composite->Set("uExposure", post.exposure);
    composite->Set("uContrast", post.contrast);
    composite->Set("uSaturation", post.saturation);
    composite->SetRgb("uTint", post.tint);
    composite->Set("uTexel", Vector2{1.0f / float(width), 1.0f / float(height)});
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, post.bloom ? bloomA.color : whiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

void Renderer::Impl::PushQuad2D(const Vector2 corners[4], float u0, float v0, float u1, float v1, Color c,
                                GLuint texture) {
    bool clipped = !clipStack.empty();
    Rect clip = clipped ? clipStack.back() : Rect();
    if (batches2D.empty() || batches2D.back().texture != texture || batches2D.back().clipped != clipped ||
        (clipped && !(batches2D.back().clip == clip)))
        batches2D.push_back(Batch2D{vertices2D.size(), 0, texture, clipped, clip});
    // Corners run bottom-left, bottom-right, top-right, top-left, carrying the matching uv corners.
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int k : {0, 1, 2, 0, 2, 3})
        vertices2D.push_back(GpuVertex2D{corners[k].x, corners[k].y, us[k], vs[k], c.r, c.g, c.b, c.a});
    batches2D.back().count += 6;
}

void Renderer::Impl::PushQuad2D(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                float v1, Color c, GLuint texture) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    PushQuad2D(corners, u0, v0, u1, v1, c, texture);
}

void Renderer::Impl::Draw2D() {
    if (batches2D.empty()) return;
    if (font && font->AtlasVersion() != atlasVersion) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->AtlasSize(), font->AtlasSize(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font->AtlasPixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Glyphs are baked large; mipmaps keep small labels from sparkling. Three levels stay
        // within the gap between glyphs.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
        atlasVersion = font->AtlasVersion();
        atlasSize = font->AtlasSize();
    }
    UploadStream(vbo2D, capacity2D, vertices2D.data(), vertices2D.size() * sizeof(GpuVertex2D));
    glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader2D->Use();
    shader2D->Set("uProjection", Matrix4x4::Ortho(0, float(width), 0, float(height), -1, 1));
    shader2D->Set("uTexture", 0);
    glBindVertexArray(vao2D);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch2D& b : batches2D) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(std::floor(b.clip.x)), GLint(std::floor(b.clip.y)),
                      GLsizei(std::max(0.0f, std::ceil(b.clip.width))),
                      GLsizei(std::max(0.0f, std::ceil(b.clip.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++stats.drawCalls;
        stats.triangles += int(b.count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    vertices2D.clear();
    batches2D.clear();
}

// ---------------------------------------------------------------------------------------------------

Renderer::~Renderer() {
    if (!impl) return;
    impl->context->MakeCurrent();
    for (GpuMesh& m : impl->meshes) {
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (GpuTexture& t : impl->textures)
        if (t.name) glDeleteTextures(1, &t.name);
    GLuint names[] = {impl->whiteTexture, impl->atlasTexture, impl->shadowMap, impl->noShadowMap};
    glDeleteTextures(4, names);
    if (impl->shadowFbo) glDeleteFramebuffers(1, &impl->shadowFbo);
    GLuint buffers[] = {impl->instanceVbo, impl->spriteVbo, impl->vbo2D};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {impl->spriteVao, impl->vao2D, impl->emptyVao};
    glDeleteVertexArrays(3, arrays);
    for (Target* t : {&impl->output, &impl->scene, &impl->bloomA, &impl->bloomB}) Impl::DeleteTarget(*t);
    Impl::DeleteTarget(impl->msaa);
}

std::unique_ptr<Renderer> Renderer::Create(GraphicsContext& context, std::string* error) {
    context.MakeCurrent();
    auto impl = std::make_unique<Impl>();
    impl->context = &context;
    struct Program {
        std::unique_ptr<Shader>* slot;
        const char* name;
        const char* vs;
        const char* fs;
    };
    const Program programs[] = {
        {&impl->outlineShader, "outline", shaders::kOutlineVertex, shaders::kOutlineFragment},
        {&impl->spriteShader, "sprite", shaders::kSpriteVertex, shaders::kSpriteFragment},
        {&impl->shader2D, "2d", shaders::k2DVertex, shaders::k2DFragment},
        {&impl->brightShader, "bloom-bright", shaders::kFullscreenVertex, shaders::kBrightFragment},
        {&impl->blurShader, "bloom-blur", shaders::kFullscreenVertex, shaders::kBlurFragment},
        {&impl->shadowShader, "shadow", shaders::kShadowVertex, shaders::kShadowFragment},
        {&impl->skyShader, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
    };
    for (const Program& p : programs) {
        std::string fs = p.fs;
        // Drawn in the 3D passes: grading folds into them (kGradeFunctions after the version line).
        if (p.slot == &impl->outlineShader || p.slot == &impl->spriteShader || p.slot == &impl->skyShader) {
            size_t line = fs.find('\n') + 1;
            fs.insert(line, shaders::kGradeFunctions);
        }
        *p.slot = Shader::Compile(p.name, p.vs, fs.c_str(), error);
        if (!*p.slot) return nullptr;
    }
    // The default quality's (shadows, grading folded in) are built now, the rest on first use.
    for (unsigned variant : {Impl::kVariantLit | Impl::kVariantShadows | Impl::kVariantGrade, Impl::kVariantGrade}) {
        std::string log;
        if (!impl->MeshProgram(variant, &log)) {
            if (error) *error = log;
            return nullptr;
        }
    }
    if (!impl->CompositeProgram(false, false, error)) return nullptr;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &impl->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, impl->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The font atlas is coverage only; swizzle it to white with alpha so the 2D shader needs no variant.
    glGenTextures(1, &impl->atlasTexture);
    glBindTexture(GL_TEXTURE_2D, impl->atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);

    impl->noShadowMap = Impl::MakeDepthTexture(1);
    glGetIntegerv(GL_MAX_SAMPLES, &impl->maxSamples);
    glGenBuffers(1, &impl->instanceVbo);
    glGenVertexArrays(1, &impl->emptyVao);

    glGenVertexArrays(1, &impl->spriteVao);
    glGenBuffers(1, &impl->spriteVbo);
    glBindVertexArray(impl->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));

    glGenVertexArrays(1, &impl->vao2D);
    glGenBuffers(1, &impl->vbo2D);
    glBindVertexArray(impl->vao2D);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex2D), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex2D), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex2D), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    std::unique_ptr<Renderer> r(new Renderer());
    r->impl = std::move(impl);
    return r;
}

MeshHandle Renderer::UploadMesh(const MeshData& data) {
    if (data.vertices.empty() || data.indices.empty()) return {};
    for (uint32_t index : data.indices)
        if (index >= data.vertices.size()) {
            Log::Error("UploadMesh: index " + std::to_string(index) + " is past the " +
                       std::to_string(data.vertices.size()) + " vertices; mesh not uploaded");
            return {};
        }
    // Welded normals: vertices sharing a position get the average of their normals, so the outline
    // hull stays closed across hard edges.
    std::map<std::tuple<long, long, long>, Vector3> sums;
    auto keyOf = [](const Vector3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    for (const Vertex& v : data.vertices) sums[keyOf(v.position)] += v.normal;
    std::vector<GpuVertex> gpu(data.vertices.size());
    for (size_t i = 0; i < gpu.size(); ++i) {
        const Vertex& v = data.vertices[i];
        Vector3 smooth = sums[keyOf(v.position)].normalized();
        if (smooth == Vector3::zero()) smooth = v.normal;
        gpu[i] = GpuVertex{{v.position.x, v.position.y, v.position.z},
                           {v.normal.x, v.normal.y, v.normal.z},
                           {v.uv.x, v.uv.y},
                           {v.color.r, v.color.g, v.color.b, v.color.a},
                           {smooth.x, smooth.y, smooth.z}};
    }
    GpuMesh m;
    Vector3 lo, hi;
    data.Bounds(lo, hi);
    m.boundsCentre = (lo + hi) * 0.5f;
    for (const Vertex& v : data.vertices)
        m.boundsRadius = std::max(m.boundsRadius, Vector3::Distance(v.position, m.boundsCentre));
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpu.size() * sizeof(GpuVertex)), gpu.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    auto attrib = [](unsigned slot, int size, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(shaders::kPosition, 3, offsetof(GpuVertex, position));
    attrib(shaders::kNormal, 3, offsetof(GpuVertex, normal));
    attrib(shaders::kUv, 2, offsetof(GpuVertex, uv));
    attrib(shaders::kColor, 4, offsetof(GpuVertex, color));
    attrib(shaders::kSmoothNormal, 3, offsetof(GpuVertex, smooth));
    for (unsigned a = shaders::kModel0; a <= shaders::kInstanceEmission; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    m.indexCount = GLsizei(data.indices.size());
    impl->meshes.push_back(m);
    return MeshHandle{uint32_t(impl->meshes.size())};
}

MeshHandle Renderer::PrimitiveMesh(PrimitiveType type) {
    auto it = impl->primitives.find(type);
    if (it != impl->primitives.end() && IsValid(it->second)) return it->second;
    MeshHandle h = UploadMesh(MeshData::Create(type));
    impl->primitives[type] = h;
    return h;
}

void Renderer::DestroyMesh(MeshHandle mesh) {
    GpuMesh* m = impl->MeshOf(mesh.id);
    if (!m) return;
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ebo);
    *m = GpuMesh{};
}

void Renderer::SetCoarserMesh(MeshHandle mesh, MeshHandle coarser, float belowPixels) {
    GpuMesh* m = impl->MeshOf(mesh.id);
    if (!m || coarser.id == mesh.id) return;
    m->coarser = impl->MeshOf(coarser.id) ? coarser.id : 0;
    m->coarserBelow = belowPixels;
}

bool Renderer::IsValid(MeshHandle mesh) const { return const_cast<Impl&>(*impl).MeshOf(mesh.id) != nullptr; }

int Renderer::CreateTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options) {
    if (width <= 0 || height <= 0) return 0;
    GpuTexture t;
    t.width = width;
    t.height = height;
    t.mipmaps = options.mipmaps;
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
    GLint min =
        options.mipmaps ? (options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    impl->textures.push_back(t);
    return int(impl->textures.size());
}

void Renderer::UpdateTexture(int id, const uint8_t* rgba) {
    if (id <= 0 || size_t(id) > impl->textures.size() || !impl->textures[id - 1].name) return;
    GpuTexture& t = impl->textures[id - 1];
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

int Renderer::LoadTexture(const std::string& path, std::string* error, const TextureOptions& options) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = path + ": cannot load image (" + stbi_failure_reason() + ")";
        return 0;
    }
    // Image files store the top row first; textures here are bottom row first.
    std::vector<uint8_t> flipped(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::memcpy(flipped.data() + size_t(h - 1 - row) * w * 4, pixels + size_t(row) * w * 4,
                    size_t(w) * 4);
    stbi_image_free(pixels);
    return CreateTexture(w, h, flipped.data(), options);
}

void Renderer::DestroyTexture(int id) {
    if (id <= 0 || size_t(id) > impl->textures.size() || !impl->textures[id - 1].name) return;
    glDeleteTextures(1, &impl->textures[id - 1].name);
    impl->textures[id - 1] = GpuTexture{};
    if (id == impl->softParticle) impl->softParticle = 0;
}

Vector2Int Renderer::TextureSize(int id) const {
    if (id <= 0 || size_t(id) > impl->textures.size() || !impl->textures[id - 1].name) return {0, 0};
    return {impl->textures[id - 1].width, impl->textures[id - 1].height};
}

int Renderer::SoftParticleTexture() {
    if (impl->softParticle) return impl->softParticle;
    const int n = 64;
    std::vector<uint8_t> px(size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            px[(size_t(y) * n + x) * 4 + 3] = uint8_t(std::lround(t * t * (3 - 2 * t) * 255));
        }
    impl->softParticle = CreateTexture(n, n, px.data(), {});
    return impl->softParticle;
}

void Renderer::SetFont(std::unique_ptr<Font> font) {
    impl->font = std::move(font);
    impl->atlasVersion = 0;
    impl->fontFailed = false;
}

Font* Renderer::GetFont() {
    if (!impl->font && !impl->fontFailed) {
        std::string error;
        impl->font = Font::LoadDefault(&error);
        if (!impl->font) {
            impl->fontFailed = true;
            Log::Error(error + "; text will not be drawn");
        }
        impl->atlasVersion = 0;
    }
    return impl->font.get();
}

int Renderer::Width() const { return int(FrameRect().width); }
int Renderer::Height() const { return int(FrameRect().height); }

Rect Renderer::FrameRect() const {
    int w = std::max(1, impl->context->Width()), h = std::max(1, impl->context->Height());
    if (impl->context->IsOffscreen() || maxAspect <= 0 || float(w) <= float(h) * maxAspect)
        return Rect(0, 0, float(w), float(h));
    int fw = std::max(1, int(std::lround(float(h) * maxAspect)));
    return Rect(float((w - fw) / 2), 0, float(fw), float(h));
}

void Renderer::BeginFrame(const CameraParams& camera) {
    Impl& m = *impl;
    if (m.inFrame) EndFrame();
    m.context->MakeCurrent();
    Rect frame = FrameRect();
    m.frameX = int(frame.x);
    m.frameY = int(frame.y);
    m.width = int(frame.width);
    m.height = int(frame.height);
    if (!m.context->IsOffscreen()) Impl::EnsureTarget(m.output, m.width, m.height, GL_RGBA8, true);
    bool postOn = post.enabled && post.weight > 0.0f;
    m.frameGrades = postOn && !post.bloom && !post.edgeSmoothing;
    m.grade = post;
    m.frameUsesPost = postOn && !m.frameGrades;
    // Only bloom looks past 1.0; without it the graded image needs no more than 8 bits a channel,
    // and a software rasteriser writes and reads those at half the cost.
    GLenum sceneFormat = post.bloom ? GL_RGBA16F : GL_RGBA8;
    if (m.frameUsesPost) Impl::EnsureTarget(m.scene, m.width, m.height, sceneFormat, true);
    m.frameSamples = std::min(antiAliasing, m.maxSamples);
    if (m.frameSamples > 1 &&
        !m.EnsureMultisample(m.width, m.height, m.frameUsesPost ? sceneFormat : GL_RGBA8, m.frameSamples)) {
        if (!m.warnedMultisample)
            Log::Warning("Renderer: no " + std::to_string(m.frameSamples) +
                         "x multisampled target here; drawing without anti-aliasing");
        m.warnedMultisample = true;
        m.frameSamples = 0;
    }
    if (m.frameSamples <= 1) {
        m.frameSamples = 0;
        if (m.msaa.fbo) Impl::DeleteTarget(m.msaa);  // a lower quality level gives the memory back
    }
    m.inFrame = true;
    m.stats = FrameStats{};
    m.stats.samples = m.frameSamples > 1 ? m.msaa.granted : 0;
    m.clipStack.clear();
    BeginCamera(camera);
}

void Renderer::BeginCamera(const CameraParams& camera) {
    Impl& m = *impl;
    if (!m.inFrame) {
        BeginFrame(camera);
        return;
    }
    if (!m.opaque.empty() || !m.outlines.empty() || !m.transparent.empty() || !m.spriteBatches.empty() ||
        m.skyPending)
        m.FlushCamera(lighting, instancing);
    m.camera = camera;
    m.viewProj = camera.projection * camera.view;
    Impl::ExtractPlanes(m.viewProj, m.frustum);
    Matrix4x4 inv = camera.view.inverse();
    auto column = [&](int i) {
        Vector4 c = inv.GetColumn(i);
        return Vector3{c.x, c.y, c.z};
    };
    m.cameraRight = column(0).normalized();
    m.cameraUp = column(1).normalized();
    m.cameraForward = column(2).normalized();
    m.cameraPos = column(3);
    // A perspective matrix copies view z into w; an orthographic one leaves w at 1.
    m.orthographic = camera.projection(3, 2) == 0.0f;
    float viewHeight = camera.viewport.height > 0 ? camera.viewport.height : float(m.height);
    m.pixelsPerRadian = camera.projection(1, 1) * viewHeight * 0.5f;
    m.ClearCamera(lighting.sky);
}

void Renderer::DrawMesh(MeshHandle mesh, const Matrix4x4& model, const MaterialParams& material,
                        const MaterialPropertyBlock* overrides, bool castsShadow) {
    Impl& m = *impl;
    if (!m.inFrame) {
        if (!m.warnedOutsideFrame) Log::Warning("Renderer: DrawMesh outside BeginFrame/EndFrame is ignored");
        m.warnedOutsideFrame = true;
        return;
    }
    GpuMesh* gpu = m.MeshOf(mesh.id);
    if (!gpu) return;
    if (!m.Visible(*gpu, model)) {
        ++m.stats.culled;
        return;
    }
    MeshItem item;
    item.radius = gpu->boundsRadius * Impl::MaxScale(model);
    item.shadowMesh = mesh.id;
    item.mesh = mesh.id;
    if (gpu->coarser) {
        // Metres per pixel at the bounding sphere's depth (or across an orthographic view).
        Vector3 c = model.MultiplyPoint3x4(gpu->boundsCentre);
        float depth = m.orthographic ? 1.0f : Vector3::Dot(c - m.cameraPos, m.cameraForward);
        if ((m.orthographic || depth > item.radius) && m.pixelsPerRadian > 0)
            item.mesh = m.DetailLevel(mesh.id, item.radius, depth / m.pixelsPerRadian);
    }
    item.texture = std::max(material.textureId, 0);
    item.mode = material.mode;
    item.doubleSided = material.doubleSided;
    item.mirrored = IsMirrored(model);
    item.castsShadow = castsShadow;
    item.key = (uint64_t(item.mesh) << 32) | (uint64_t(uint32_t(item.texture) & 0xFFFFFF) << 8) |
               (uint64_t(material.mode) << 2) | (item.mirrored ? 2u : 0u) | (material.doubleSided ? 1u : 0u);
    std::memcpy(item.data.model, model.data(), sizeof(item.data.model));
    Color color = overrides ? overrides->ResolveColor(material) : material.color;
    Color emission = overrides ? overrides->ResolveEmission(material) : material.emission;
    Put(item.data.color, color);
    Put(item.data.emission, emission);
    ++m.stats.meshDraws;
    Vector3 p{model.m[12], model.m[13], model.m[14]};
    item.depth = m.camera.view.MultiplyPoint3x4(p).z;
    if (material.IsTransparent())
        m.transparent.push_back(item);
    else
        m.opaque.push_back(item);
}

void Renderer::DrawOutline(MeshHandle mesh, const Matrix4x4& model, Color color, float widthPixels) {
    Impl& m = *impl;
    GpuMesh* gpu = m.MeshOf(mesh.id);
    if (!m.inFrame || !gpu || widthPixels <= 0) return;
    if (!m.Visible(*gpu, model)) return;
    MeshItem item{};
    item.mesh = mesh.id;
    item.mirrored = IsMirrored(model);
    item.key = (uint64_t(mesh.id) << 32) | (item.mirrored ? 2u : 0u);
    std::memcpy(item.data.model, model.data(), sizeof(item.data.model));
    Put(item.data.color, color);
    item.data.emission[0] = widthPixels;
    m.outlines.push_back(item);
}

void Renderer::DrawLines(std::span<const Vector3> points, float width, Color color, int textureId) {
    std::vector<LinePoint> pts;
    pts.reserve(points.size());
    for (const Vector3& p : points) pts.push_back(LinePoint{p, width, color});
    DrawLines(std::span<const LinePoint>(pts), textureId);
}

void Renderer::DrawLines(std::span<const LinePoint> points, int textureId) {
    Impl& m = *impl;
    if (!m.inFrame || points.size() < 2) return;
    size_t n = points.size();
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(points[i - 1].position, points[i].position);
    if (total <= 0) return;
    size_t first = m.spriteVertices.size();
    Vector3 prevSide = m.cameraUp;
    float along = 0;
    struct Edge {
        Vector3 left, right;
        float u;
    };
    Edge prev{};
    for (size_t i = 0; i < n; ++i) {
        const LinePoint& p = points[i];
        if (i > 0) along += Vector3::Distance(points[i - 1].position, p.position);
        Vector3 tangent =
            (points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position).normalized();
        Vector3 toCamera = m.orthographic ? -m.cameraForward : (m.cameraPos - p.position).normalized();
        Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
        // Seen end-on the ribbon has no width direction; keep the last one rather than collapse.
        if (side == Vector3::zero()) side = prevSide;
        prevSide = side;
        Vector3 half = side * (p.width * 0.5f);
        Edge e{p.position - half, p.position + half, along / total};
        if (i > 0) {
            const Color& c0 = points[i - 1].color;
            const Color& c1 = p.color;
            SpriteVertex a{prev.left.x, prev.left.y, prev.left.z, prev.u, 0, c0.r, c0.g, c0.b, c0.a};
            SpriteVertex b{prev.right.x, prev.right.y, prev.right.z, prev.u, 1, c0.r, c0.g, c0.b, c0.a};
            SpriteVertex c{e.right.x, e.right.y, e.right.z, e.u, 1, c1.r, c1.g, c1.b, c1.a};
            SpriteVertex d{e.left.x, e.left.y, e.left.z, e.u, 0, c1.r, c1.g, c1.b, c1.a};
            for (const SpriteVertex& v : {a, b, c, a, c, d}) m.spriteVertices.push_back(v);
        }
        prev = e;
    }
    m.spriteBatches.push_back(SpriteBatch{first, m.spriteVertices.size() - first, textureId, false});
}

void Renderer::DrawBillboards(std::span<const Billboard> billboards, int textureId, bool additive) {
    Impl& m = *impl;
    if (!m.inFrame || billboards.empty()) return;
    m.order.resize(billboards.size());
    for (uint32_t i = 0; i < m.order.size(); ++i) m.order[i] = i;
    if (!additive) {
        // Far to near so alpha blending composes correctly.
        std::stable_sort(m.order.begin(), m.order.end(), [&](uint32_t a, uint32_t b) {
            return Vector3::Dot(billboards[a].position - m.cameraPos, m.cameraForward) >
                   Vector3::Dot(billboards[b].position - m.cameraPos, m.cameraForward);
        });
    }
    size_t first = m.spriteVertices.size();
    for (uint32_t idx : m.order) {
        const Billboard& b = billboards[idx];
        float rad = b.rotation * 0.017453292519943295f;
        float cs = std::cos(rad), sn = std::sin(rad), h = b.size * 0.5f;
        Vector3 r = (m.cameraRight * cs + m.cameraUp * sn) * h;
        Vector3 u = (m.cameraUp * cs - m.cameraRight * sn) * h;
        Vector3 p0 = b.position - r - u, p1 = b.position + r - u, p2 = b.position + r + u,
                p3 = b.position - r + u;
        const Color& c = b.color;
        SpriteVertex v0{p0.x, p0.y, p0.z, 0, 0, c.r, c.g, c.b, c.a},
            v1{p1.x, p1.y, p1.z, 1, 0, c.r, c.g, c.b, c.a}, v2{p2.x, p2.y, p2.z, 1, 1, c.r, c.g, c.b, c.a},
            v3{p3.x, p3.y, p3.z, 0, 1, c.r, c.g, c.b, c.a};
        for (const SpriteVertex& v : {v0, v1, v2, v0, v2, v3}) m.spriteVertices.push_back(v);
    }
    m.spriteBatches.push_back(SpriteBatch{first, m.spriteVertices.size() - first, textureId, additive});
}

void Renderer::Draw2DQuad(const Rect& pixels, Color color, int textureId, const Rect& uv) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.PushQuad2D(pixels.x, pixels.y, pixels.xMax(), pixels.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(), color,
                 m.TextureName(textureId));
}

void Renderer::Draw2DQuad(const Rect& pixels, float degrees, Vector2 pivot, Color color, int textureId,
                          const Rect& uv) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    Vector2 origin{pixels.x + pixels.width * pivot.x, pixels.y + pixels.height * pivot.y};
    float rad = degrees * 0.017453292519943295f, cs = std::cos(rad), sn = std::sin(rad);
    Vector2 corners[4] = {{pixels.xMin(), pixels.yMin()},
                          {pixels.xMax(), pixels.yMin()},
                          {pixels.xMax(), pixels.yMax()},
                          {pixels.xMin(), pixels.yMax()}};
    for (Vector2& c : corners) {
        Vector2 d = c - origin;
        c = origin + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
    m.PushQuad2D(corners, uv.x, uv.y, uv.xMax(), uv.yMax(), color, m.TextureName(textureId));
}

Vector2 Renderer::MeasureText(std::string_view utf8, float size) {
    Font* font = GetFont();
    return font ? font->Measure(utf8, size) : Vector2{};
}

void Renderer::DrawText(std::string_view utf8, Vector2 position, float size, Color color, TextAnchor anchor) {
    Impl& m = *impl;
    Font* font = GetFont();
    if (!m.inFrame || !font || size <= 0) return;
    std::vector<uint32_t> cps = Font::DecodeUtf8(utf8);
    int column = int(anchor) % 3, row = int(anchor) / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float lineHeight = font->LineHeight(size);
    size_t lines = 1 + size_t(std::count(cps.begin(), cps.end(), uint32_t('\n')));
    float blockHeight = lineHeight * float(lines);
    float top = position.y + (row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight);
    // Whole-pixel baselines and line starts keep glyph edges from smearing across two pixels.
    float baseline = std::round(top - font->Ascent(size));
    size_t start = 0;
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != '\n') ++end;
        // Measure this line on its own so centred and right-aligned blocks align per line.
        float lineWidth = 0;
        for (size_t i = start; i < end; ++i) {
            if (i > start) lineWidth += font->Kerning(cps[i - 1], cps[i], size);
            lineWidth += font->GetGlyph(cps[i]).advance * size;
        }
        float pen = std::round(position.x - (column == 0   ? 0.0f
                                             : column == 1 ? lineWidth * 0.5f
                                                           : lineWidth));
        for (size_t i = start; i < end; ++i) {
            if (i > start) pen += font->Kerning(cps[i - 1], cps[i], size);
            const Glyph& g = font->GetGlyph(cps[i]);
            if (g.visible)
                m.PushQuad2D(pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size,
                             baseline + g.y1 * size, g.u0, g.v1, g.u1, g.v0, color, m.atlasTexture);
            pen += g.advance * size;
        }
        baseline = std::round(baseline - lineHeight);
        start = end + 1;
    }
}

void Renderer::Draw2DTriangles(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices,
                               int textureId) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    GLuint texture = m.TextureName(textureId);
    bool clipped = !m.clipStack.empty();
    Rect clip = clipped ? m.clipStack.back() : Rect();
    if (m.batches2D.empty() || m.batches2D.back().texture != texture ||
        m.batches2D.back().clipped != clipped || (clipped && !(m.batches2D.back().clip == clip)))
        m.batches2D.push_back(Batch2D{m.vertices2D.size(), 0, texture, clipped, clip});
    size_t n = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;
        for (size_t k = i; k < i + 3; ++k) {
            const Vertex2D& v = vertices[indices[k]];
            m.vertices2D.push_back(GpuVertex2D{v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r,
                                               v.color.g, v.color.b, v.color.a});
        }
        m.batches2D.back().count += 3;
    }
}

void Renderer::Push2DClip(const Rect& pixels) {
    Rect r = pixels;
    if (!impl->clipStack.empty()) {
        const Rect& o = impl->clipStack.back();
        float x0 = std::max(r.xMin(), o.xMin()), y0 = std::max(r.yMin(), o.yMin());
        float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
        r = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    impl->clipStack.push_back(r);
}

void Renderer::Pop2DClip() {
    if (!impl->clipStack.empty()) impl->clipStack.pop_back();
}

void Renderer::EndFrame() {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.FlushCamera(lighting, instancing);
    if (m.frameSamples > 1) m.ResolveMultisample();
    if (m.frameUsesPost) m.RunPost(post);
    m.Draw2D();
    if (!m.context->IsOffscreen()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.output.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (m.frameX > 0 || m.frameY > 0) {  // the bars beside a frame narrower than the window
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBlitFramebuffer(0, 0, m.width, m.height, m.frameX, m.frameY, m.frameX + m.width, m.frameY + m.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.context->Present();
    }
    m.inFrame = false;
    lastStats = m.stats;
}

void Renderer::Finish() { glFinish(); }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const Impl& m = *impl;
    if (m.width <= 0 || m.height <= 0) return false;
    width = m.width;
    height = m.height;
    rgba.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.OutputFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

Color Renderer::ReadPixel(int x, int y) const {
    const Impl& m = *impl;
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return Color::clear();
    uint8_t px[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.OutputFbo());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return Color(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f);
}

bool Renderer::Screenshot(const std::string& path, std::string* error) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        if (error) *error = path + ": no frame has been rendered yet";
        return false;
    }
    // GL rows run bottom-up, PNG rows top-down; drop alpha so the image shows as seen on screen.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = rgba.data() + size_t(h - 1 - row) * w * 4;
        uint8_t* dst = rgb.data() + size_t(row) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        if (error) *error = path + ": cannot write PNG";
        return false;
    }
    return true;
}

}  // namespace engine
