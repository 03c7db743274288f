// Renderer: the drawing layer under the render components. A frame is
//   BeginFrame(camera) -> Draw* ... [BeginCamera(next camera) -> Draw* ...] -> EndFrame()
// Draws are queued and flushed per camera: opaque meshes batched by mesh and material (instanced),
// outlines, transparent meshes back to front, ribbons and billboards, into a multisampled target
// when anti-aliasing is on. After the last camera comes the resolve, the optional post-processing
// pass, then the 2D layer (UI quads and text) in submission order.
// Everything here needs a current GraphicsContext; headless runs simply have no Renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/render/CameraParams.h"
#include "engine/render/LightingParams.h"
#include "engine/render/MaterialParams.h"
#include "engine/render/MeshData.h"
#include "engine/render/PostProcessParams.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Font;
class GraphicsContext;

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The context must stay alive and current while the renderer is used. Null plus a message in
    // *error when the shaders cannot be built.
    static std::unique_ptr<Renderer> Create(GraphicsContext& context, std::string* error);

    // --- resources --------------------------------------------------------------------------
    MeshHandle UploadMesh(const MeshData& data);
    // Built and uploaded on first use, then shared.
    MeshHandle PrimitiveMesh(PrimitiveType type);
    void DestroyMesh(MeshHandle mesh);
    // Detail levels: while the mesh's bounding sphere spans fewer than belowPixels of radius on
    // screen (or texels of the sun's shadow map), coarser is drawn in its place; coarser may have
    // a coarser mesh of its own. An invalid coarser mesh clears the link.
    void SetCoarserMesh(MeshHandle mesh, MeshHandle coarser, float belowPixels);
    bool IsValid(MeshHandle mesh) const;

    // rgba: width * height * 4 bytes, bottom row first (GL order). Returns a texture id (> 0).
    int CreateTexture(int width, int height, const uint8_t* rgba, const TextureOptions& options = {});
    void UpdateTexture(int textureId, const uint8_t* rgba);
    // PNG/JPEG/TGA through stb_image. 0 plus "<path>: <problem>" in *error on failure.
    int LoadTexture(const std::string& path, std::string* error, const TextureOptions& options = {});
    void DestroyTexture(int textureId);
    Vector2Int TextureSize(int textureId) const;  // zero for unknown ids
    // A soft round dot, the default look of particles.
    int SoftParticleTexture();

    // --- settings ---------------------------------------------------------------------------
    void SetLighting(const LightingParams& lighting) { this->lighting = lighting; }
    const LightingParams& Lighting() const { return lighting; }
    void SetPostProcess(const PostProcessParams& params) { post = params; }
    const PostProcessParams& PostProcess() const { return post; }
    // Multisampled 3D passes: samples per pixel (0 or 1: off), capped at what the driver offers.
    // Cameras draw into a multisampled target that is resolved before post-processing and the
    // 2D layer, so post, 2D, read-back and screenshots see one plain image. Takes effect at the
    // next BeginFrame; LastFrameStats().samples says what the frame got.
    void SetAntiAliasing(int samples) { antiAliasing = samples; }
    int AntiAliasing() const { return antiAliasing; }
    // Instanced batches (default) or one draw call per mesh: same picture, different cost.
    void SetInstancing(bool enabled) { instancing = enabled; }
    bool Instancing() const { return instancing; }
    // The widest shape (width / height) a frame takes in a window: a wider window shows the frame
    // centred between black bars, so a portrait game keeps a portrait view. 0: fill the window.
    // Offscreen targets are always filled (create them in the shape wanted).
    void SetMaxAspect(float widthOverHeight) { maxAspect = widthOverHeight; }
    float MaxAspect() const { return maxAspect; }
    // The font for DrawText / MeasureText; the default (DejaVu Sans + CJK fallback) loads on first use.
    void SetFont(std::unique_ptr<Font> font);
    Font* GetFont();

    // --- a frame ----------------------------------------------------------------------------
    void BeginFrame(const CameraParams& camera);
    // Flushes the previous camera's draws and starts another camera pass in the same frame.
    void BeginCamera(const CameraParams& camera);

    // castsShadow false keeps the mesh out of the sun's shadow map; it still receives shadows.
    void DrawMesh(MeshHandle mesh, const Matrix4x4& model, const MaterialParams& material,
                  const MaterialPropertyBlock* overrides = nullptr, bool castsShadow = true);
    // Highlight silhouette: the mesh's hull pushed out by widthPixels on screen, drawn behind it.
    void DrawOutline(MeshHandle mesh, const Matrix4x4& model, Color color, float widthPixels);
    // A camera-facing ribbon through the points (line renderers, trails, ropes). Alpha blended.
    void DrawLines(std::span<const Vector3> points, float width, Color color, int textureId = 0);
    void DrawLines(std::span<const LinePoint> points, int textureId = 0);
    // Camera-facing squares (particles). Alpha blended back to front, or additive (unsorted).
    void DrawBillboards(std::span<const Billboard> billboards, int textureId = 0, bool additive = false);

    // 2D layer, in pixels with the origin at the bottom-left of the target. uv is in texture space
    // (0,0 = first row). Drawn after post-processing, in call order.
    void Draw2DQuad(const Rect& pixels, Color color, int textureId = 0, const Rect& uv = Rect(0, 0, 1, 1));
    // The same quad turned counter-clockwise by degrees about pivot (0..1 within the rect).
    void Draw2DQuad(const Rect& pixels, float degrees, Vector2 pivot, Color color, int textureId = 0,
                    const Rect& uv = Rect(0, 0, 1, 1));
    // Indexed triangles in the 2D layer (tool overlays, masks): each index picks a vertex; a
    // trailing partial triangle and indices past the vertices are ignored.
    void Draw2DTriangles(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices,
                         int textureId = 0);
    // position is the anchor point of the text block; size is the em size in pixels.
    void DrawText(std::string_view utf8, Vector2 position, float size, Color color,
                  TextAnchor anchor = TextAnchor::LowerLeft);
    Vector2 MeasureText(std::string_view utf8, float size);
    // Restricts later 2D draws to a pixel rectangle (nested clips intersect).
    void Push2DClip(const Rect& pixels);
    void Pop2DClip();

    // Post-processing, 2D, then shows the frame.
    void EndFrame();

    // --- reading back -----------------------------------------------------------------------
    int Width() const;  // size of the target frames are drawn at (FrameRect's)
    int Height() const;
    // Where frames land in the window's drawable, pixels from its bottom-left corner.
    Rect FrameRect() const;
    // The last finished frame as RGBA8, bottom row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // One pixel of the last finished frame (x, y from the bottom-left), 0..1 per channel.
    Color ReadPixel(int x, int y) const;
    // The last finished frame as a PNG (top row first, as image viewers expect).
    bool Screenshot(const std::string& path, std::string* error = nullptr) const;
    const FrameStats& LastFrameStats() const { return lastStats; }
    // Waits until the GPU has finished every queued command (frame timing in benchmarks).
    void Finish();

private:
    Renderer() = default;
    struct Impl;
    std::unique_ptr<Impl> impl;
    LightingParams lighting;
    PostProcessParams post;
    bool instancing = true;
    int antiAliasing = 0;
    float maxAspect = 0;
    FrameStats lastStats;
};

}  // namespace engine
