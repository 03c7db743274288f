// Sprite drawing. Textures and region quads belong to a Renderer, so they are cached per renderer
// and shared by every sprite that shows the same image or region.
#include "engine/render/SpriteRenderer.h"

#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Draws a sprite as a transparent, unlit quad. Draw gets a texture id from TextureFor, a quad from
// MeshFor and a placement from ModelMatrix, then passes them to the renderer. Both lookups keep
// their results in function-local static maps keyed by the renderer's address, so later frames and
// other sprites reuse them.
struct TextureEntry {
    int id = 0;
    bool failed = false;
};
// Entries are checked against the renderer before use (ids it no longer knows are reloaded).
std::map<std::pair<const Renderer*, std::string>, TextureEntry>& Textures() {
    static std::map<std::pair<const Renderer*, std::string>, TextureEntry> m;
    return m;
}
std::map<std::tuple<const Renderer*, float, float, float, float>, MeshHandle>& RegionMeshes() {
    static std::map<std::tuple<const Renderer*, float, float, float, float>, MeshHandle> m;
    return m;
}

int TextureFor(Renderer& r, const std::string& name) {
    TextureEntry& e = Textures()[{&r, name}];
    if (e.failed) return 0;
    // An id without a positive width counts as unknown to this renderer and falls through to a
    // reload into the same entry.
    if (e.id && r.TextureSize(e.id).x > 0) return e.id;
    std::string error;
    auto path = ResolveResourcePath(Resources::AssetRoot() / "resources", name, error);
    if (path) e.id = r.LoadTexture(path->string(), &error);
    if (!path || !e.id) {
        // Once per image, not once per frame.
        e.failed = true;
        Log::Error("SpriteRenderer: " + error);
        return 0;
    }
    return e.id;
}

MeshHandle MeshFor(Renderer& r, const Rect& uv) {
    if (uv == Rect(0, 0, 1, 1)) return r.PrimitiveMesh(PrimitiveType::Quad);
    MeshHandle& h = RegionMeshes()[{&r, uv.x, uv.y, uv.width, uv.height}];
    if (!r.IsValid(h)) {
        MeshData m = MeshData::Quad();
        // Squeezes the quad's coordinates into the region: with x 0.5 and width 0.25, u 0 becomes
        // 0.5 and u 1 becomes 0.75.
        for (Vertex& v : m.vertices) v.uv = {uv.x + v.uv.x * uv.width, uv.y + v.uv.y * uv.height};
        h = r.UploadMesh(m);
    }
    return h;
}

}  // namespace

Matrix4x4 SpriteRenderer::ModelMatrix(const Vector3& cameraForward) const {
    Vector3 scale = Vector3::Scale(transform().lossyScale(), Vector3(size.x, size.y, 1));
    // A billboard keeps the object's position and scale but drops its rotation, turning its z axis
    // along the camera's view.
    if (billboard)
        return Matrix4x4::TRS(transform().position(), Quaternion::LookRotation(cameraForward), scale);
    return transform().localToWorldMatrix() * Matrix4x4::Scale(Vector3(size.x, size.y, 1));
}

void SpriteRenderer::Draw(Renderer& renderer, const RenderView& view) {
    MaterialParams m;
    m.mode = MaterialParams::TransparentUnlit;
    m.color = color;
    m.doubleSided = true;
    m.textureId = sprite.texture.empty() ? 0 : TextureFor(renderer, sprite.texture);
    // With no texture, the region is ignored and the plain quad is drawn in the sprite's colour.
    renderer.DrawMesh(MeshFor(renderer, m.textureId ? sprite.region : Rect(0, 0, 1, 1)),
                      ModelMatrix(view.cameraForward), m);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field(CUFF_MEMBER(SpriteRenderer, sprite))
        .Field(CUFF_MEMBER(SpriteRenderer, color))
        .Field(CUFF_MEMBER(SpriteRenderer, size))
        .Field(CUFF_MEMBER(SpriteRenderer, billboard));
}

}  // namespace engine
