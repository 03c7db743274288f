// Renderer: the frame's sequence over its passes (internal/): per camera the clear, the shadow
// map, meshes, outlines, sky, transparent meshes and sprites; then the resolve, post-processing,
// the 2D layer and the blit into the window.
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StartupClock.h"
#include "engine/io/OutputFile.h"
#include "engine/io/TextSafety.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/internal/FrameView.h"
#include "engine/render/internal/GpuResources.h"
#include "engine/render/internal/Layer2D.h"
#include "engine/render/internal/MeshPass.h"
#include "engine/render/internal/PostPass.h"
#include "engine/render/internal/RenderTargets.h"
#include "engine/render/internal/ShadowPass.h"
#include "engine/render/internal/SpritePass.h"

namespace engine {

using namespace render_internal;

namespace {

// glibc gives a thread that starts allocating a heap of its own, which grows one page per system
// call as it fills. Building the programs allocates some 16 MB on the thread that creates the
// renderer (the window thread at start-up): about 2,000 such calls, 2-3 ms. Taking that much once
// and freeing it leaves the heap's reach wide (the pages themselves go back), so later growth is
// free of calls.
void WidenThreadHeap() {
#ifdef __GLIBC__
    constexpr size_t kBlock = 120 * 1024, kBlocks = 136;  // blocks under the mmap threshold
    std::vector<void*> blocks(kBlocks);
    for (void*& b : blocks) b = std::malloc(kBlock);
    for (void* b : blocks) std::free(b);
#endif
}

}  // namespace

struct Renderer::Impl {
    GraphicsContext* context = nullptr;
    GpuResources resources;
    RenderTargets targets;
    ShadowPass shadow;
    MeshPass meshes;
    SpritePass sprites;
    PostPass postPass;
    Layer2D layer2D;
    FrameView view;

    bool inFrame = false;
    bool warnedOutsideFrame = false;
    bool warnedMultisample = false;
    bool presentedOnce = false;
    int frameX = 0, frameY = 0;  // where the frame lands in the window (bars beside it)
    bool skyPending = false;     // this camera clears to the sky, drawn behind its opaque meshes
    SkyParams skyColors;

    void BindCameraTarget() { targets.BindCamera(view.Viewport()); }
    void ClearCamera(const SkyParams& sky);
    void FlushCamera(const LightingParams& lighting, bool instanced);
};

void Renderer::Impl::ClearCamera(const SkyParams& sky) {
    BindCameraTarget();
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const CameraParams& camera = view.camera;
    GLbitfield bits = 0;
    bool flatSky = false;
    if (camera.clear == CameraParams::Clear::ColorAndDepth && view.grades) {
        // The clear colour must be graded like the rest: fill behind the meshes as the sky does.
        bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        flatSky = true;
    } else if (camera.clear == CameraParams::Clear::ColorAndDepth) {
        const Color& c = camera.clearColor;
        glClearColor(c.r * view.outputScale, c.g * view.outputScale, c.b * view.outputScale, c.a);
        bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    } else if (camera.clear == CameraParams::Clear::DepthOnly || camera.clear == CameraParams::Clear::Sky) {
        bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    skyPending = camera.clear == CameraParams::Clear::Sky || flatSky;
    skyColors = flatSky ? SkyParams{camera.clearColor, camera.clearColor, camera.clearColor} : sky;
}

void Renderer::Impl::FlushCamera(const LightingParams& lighting, bool instanced) {
    BindCameraTarget();
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front
    glCullFace(GL_BACK);

    // Order everything once, gather instance data in draw order, upload once.
    resources.instances.clear();
    meshes.Gather(resources.instances);
    bool shadows = shadow.Prepare(lighting, view, meshes.Opaque(), resources);
    resources.UploadInstances();
    if (shadows) {
        shadow.Render(resources, instanced, view.stats);
        BindCameraTarget();
        glEnable(GL_SCISSOR_TEST);
    }

    meshes.DrawOpaque(lighting, view, resources, shadow, instanced);
    meshes.DrawOutlines(view, resources, instanced);
    if (skyPending) {
        meshes.DrawSky(skyColors, view, resources);
        skyPending = false;
    }
    meshes.DrawTransparent(lighting, view, resources, shadow, instanced);
    glFrontFace(GL_CW);
    sprites.Draw(lighting, view, resources);

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    meshes.Clear();
    sprites.Clear();
}

// ---------------------------------------------------------------------------------------------------

Renderer::~Renderer() {
    if (!impl) return;
    impl->context->MakeCurrent();
    impl->resources.Destroy();
    impl->shadow.Destroy();
    impl->sprites.Destroy();
    impl->layer2D.Destroy();
    impl->postPass.Destroy();
    impl->targets.Destroy();
}

std::unique_ptr<Renderer> Renderer::Create(GraphicsContext& context, std::string* error) {
    WidenThreadHeap();
    context.MakeCurrent();
    auto impl = std::make_unique<Impl>();
    impl->context = &context;
    impl->resources.Init();
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl = std::move(impl);
    Impl& m = *r->impl;
    if (!m.targets.Init(context, error)) return nullptr;
    // Each part builds its programs; a failure leaves the message in *error.
    if (!m.meshes.Init(error) || !m.sprites.Init(error) || !m.layer2D.Init(error) ||
        !m.postPass.Init(error) || !m.shadow.Init(error))
        return nullptr;
    glBindVertexArray(0);
    Shader::ReleaseCompilerIfUsed();  // before the scene loads on top of it
    return r;
}

MeshHandle Renderer::UploadMesh(const MeshData& data) { return MeshHandle{impl->resources.UploadMesh(data)}; }

MeshHandle Renderer::PrimitiveMesh(PrimitiveType type) {
    return MeshHandle{impl->resources.PrimitiveMesh(type)};
}

void Renderer::DestroyMesh(MeshHandle mesh) { impl->resources.DestroyMesh(mesh.id); }

void Renderer::SetCoarserMesh(MeshHandle mesh, MeshHandle coarser, float belowPixels) {
    GpuMesh* m = impl->resources.MeshOf(mesh.id);
    if (!m || coarser.id == mesh.id) return;
    m->coarser = impl->resources.MeshOf(coarser.id) ? coarser.id : 0;
    m->coarserBelow = belowPixels;
}

bool Renderer::IsValid(MeshHandle mesh) const { return impl->resources.MeshOf(mesh.id) != nullptr; }

int Renderer::CreateTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options) {
    return impl->resources.CreateTexture(width, height, rgba, options);
}

void Renderer::UpdateTexture(int id, const uint8_t* rgba) { impl->resources.UpdateTexture(id, rgba); }

int Renderer::LoadTexture(const std::string& path, std::string* error, const TextureOptions& options) {
    int w = 0, h = 0, channels = 0;
    // Read as every data file is: a FIFO put in an image's place never holds the frame up.
    std::string bytes, problem;
    if (!ReadRegularFile(path, bytes, problem, size_t(64) << 20)) {
        if (error) *error = path + ": " + problem;
        return 0;
    }
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                                            &w, &h, &channels, 4);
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

void Renderer::DestroyTexture(int id) { impl->resources.DestroyTexture(id); }

Vector2Int Renderer::TextureSize(int id) const {
    const GpuTexture* t = impl->resources.TextureOf(id);
    return t ? Vector2Int{t->width, t->height} : Vector2Int{0, 0};
}

int Renderer::SoftParticleTexture() { return impl->resources.SoftParticleTexture(); }

void Renderer::SetFont(std::unique_ptr<Font> font) { impl->layer2D.SetFont(std::move(font)); }

Font* Renderer::GetFont() { return impl->layer2D.GetFont(); }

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
    m.view.width = int(frame.width);
    m.view.height = int(frame.height);
    bool postOn = post.enabled && post.weight > 0.0f;
    m.view.grades = postOn && !post.bloom && !post.edgeSmoothing;
    m.view.grade = post;
    // Only bloom looks past 1.0. A 10-bit fixed-point target at a quarter scale keeps colours up
    // to 4 (brighter clips) at the precision of 8-bit colour, and a software rasteriser writes and
    // reads it at the cost of 8-bit colour, far below half floats'.
    GLenum sceneFormat = post.bloom ? GL_RGB10_A2 : GL_RGBA8;
    m.view.outputScale = postOn && !m.view.grades && post.bloom ? 0.25f : 1.0f;
    int refused = m.targets.BeginFrame(m.view.width, m.view.height, postOn && !m.view.grades, sceneFormat,
                                       antiAliasing);
    if (refused && !m.warnedMultisample) {
        Log::Warning("Renderer: no " + std::to_string(refused) +
                     "x multisampled target here; drawing without anti-aliasing");
        m.warnedMultisample = true;
    }
    m.inFrame = true;
    m.view.stats = FrameStats{};
    m.view.stats.samples = m.targets.GrantedSamples();
    m.layer2D.ClearClips();
    BeginCamera(camera);
}

void Renderer::BeginCamera(const CameraParams& camera) {
    Impl& m = *impl;
    if (!m.inFrame) {
        BeginFrame(camera);
        return;
    }
    if (!m.meshes.Empty() || !m.sprites.Empty() || m.skyPending) m.FlushCamera(lighting, instancing);
    FrameView& v = m.view;
    v.camera = camera;
    v.viewProj = camera.projection * camera.view;
    ExtractPlanes(v.viewProj, v.frustum);
    Matrix4x4 inv = camera.view.inverse();
    auto column = [&](int i) {
        Vector4 c = inv.GetColumn(i);
        return Vector3{c.x, c.y, c.z};
    };
    v.cameraRight = column(0).normalized();
    v.cameraUp = column(1).normalized();
    v.cameraForward = column(2).normalized();
    v.cameraPos = column(3);
    // A perspective matrix copies view z into w; an orthographic one leaves w at 1.
    v.orthographic = camera.projection(3, 2) == 0.0f;
    float viewHeight = camera.viewport.height > 0 ? camera.viewport.height : float(v.height);
    v.pixelsPerRadian = camera.projection(1, 1) * viewHeight * 0.5f;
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
    m.meshes.QueueMesh(m.resources, m.view, mesh.id, model, material, overrides, castsShadow);
}

void Renderer::DrawOutline(MeshHandle mesh, const Matrix4x4& model, Color color, float widthPixels) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.meshes.QueueOutline(m.resources, m.view, mesh.id, model, color, widthPixels);
}

void Renderer::DrawLines(std::span<const Vector3> points, float width, Color color, int textureId) {
    std::vector<LinePoint> pts;
    pts.reserve(points.size());
    for (const Vector3& p : points) pts.push_back(LinePoint{p, width, color});
    DrawLines(std::span<const LinePoint>(pts), textureId);
}

void Renderer::DrawLines(std::span<const LinePoint> points, int textureId) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.sprites.AddLines(points, textureId, m.view);
}

void Renderer::DrawBillboards(std::span<const Billboard> billboards, int textureId, bool additive) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.sprites.AddBillboards(billboards, textureId, additive, m.view);
}

void Renderer::Draw2DQuad(const Rect& pixels, Color color, int textureId, const Rect& uv) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.layer2D.PushQuad(pixels.x, pixels.y, pixels.xMax(), pixels.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(),
                       color, m.resources.TextureName(textureId));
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
    m.layer2D.PushQuad(corners, uv.x, uv.y, uv.xMax(), uv.yMax(), color, m.resources.TextureName(textureId));
}

Vector2 Renderer::MeasureText(std::string_view utf8, float size) {
    Font* font = GetFont();
    return font ? font->Measure(utf8, size) : Vector2{};
}

void Renderer::DrawText(std::string_view utf8, Vector2 position, float size, Color color, TextAnchor anchor) {
    Impl& m = *impl;
    Font* font = GetFont();
    if (!m.inFrame || !font || size <= 0) return;
    m.layer2D.AddText(*font, utf8, position, size, color, anchor);
}

void Renderer::Draw2DTriangles(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices,
                               int textureId) {
    Impl& m = *impl;
    if (!m.inFrame) return;
    m.layer2D.AddTriangles(vertices, indices, m.resources.TextureName(textureId));
}

void Renderer::Push2DClip(const Rect& pixels) { impl->layer2D.PushClip(pixels); }

void Renderer::Pop2DClip() { impl->layer2D.PopClip(); }

void Renderer::EndFrame() {
    Impl& m = *impl;
    if (!m.inFrame) return;
    // Start-up moments of the first frame: the driver builds its per-state code as it is drawn.
    if (!m.presentedOnce) StartupClock::Mark("frame_queued");
    m.FlushCamera(lighting, instancing);
    if (!m.presentedOnce) StartupClock::Mark("scene_drawn");
    if (m.targets.Samples() > 1) m.targets.ResolveMultisample();
    if (m.targets.UsesPost())
        m.postPass.Run(post, m.targets.SceneColor(), 1.0f / m.view.outputScale, m.targets.OutputFbo(),
                       m.view.width, m.view.height, m.resources, m.view.stats);
    m.layer2D.Draw(m.targets.OutputFbo(), m.view.width, m.view.height, m.view.stats);
    if (!m.presentedOnce) StartupClock::Mark("overlay_drawn");
    m.targets.Present(m.frameX, m.frameY);
    m.presentedOnce = true;
    Shader::ReleaseCompilerIfUsed();
    m.inFrame = false;
    lastStats = m.view.stats;
}

void Renderer::Finish() { glFinish(); }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const Impl& m = *impl;
    if (m.view.width <= 0 || m.view.height <= 0) return false;
    width = m.view.width;
    height = m.view.height;
    rgba.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.targets.OutputFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

Color Renderer::ReadPixel(int x, int y) const {
    const Impl& m = *impl;
    if (x < 0 || y < 0 || x >= m.view.width || y >= m.view.height) return Color::clear();
    uint8_t px[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.targets.OutputFbo());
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
    // Encoded in memory and written with every step checked: stb's own file writer does not see a
    // full disk, and would leave a cut-off picture reported as written.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    std::string problem;
    if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3))
        problem = "cannot encode PNG";
    else if (!WriteWholeFile(path, png, problem))
        problem = "cannot write PNG (" + problem + ")";
    if (!problem.empty()) {
        if (error) *error = path + ": " + problem;
        return false;
    }
    return true;
}

}  // namespace engine
