// Layer2D: the 2D layer drawn over the finished 3D image (private to the renderer): quads,
// triangles and text in pixels from the bottom-left, in call order, batched by texture and clip
// rectangle, with the font's glyph atlas uploaded when it has grown.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"

namespace engine {
class Font;
}

namespace engine::render_internal {

class Layer2D {
public:
    Layer2D();
    ~Layer2D();
    bool Init(std::string* error);
    void Destroy();

    // Corners run bottom-left, bottom-right, top-right, top-left, carrying the matching uv corners.
    void PushQuad(const Vector2 corners[4], float u0, float v0, float u1, float v1, Color c, GLuint texture);
    void PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                  GLuint texture);
    void AddTriangles(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices, GLuint texture);
    void AddText(Font& font, std::string_view utf8, Vector2 position, float size, Color color,
                 TextAnchor anchor);
    void PushClip(const Rect& pixels);
    void PopClip();
    void ClearClips() { clipStack.clear(); }
    // Draws what was queued into fbo (width x height) and empties the queue.
    void Draw(GLuint fbo, int width, int height, FrameStats& stats);

    void SetFont(std::unique_ptr<Font> font);
    // Loads the default font on first use; null (logged once) when it cannot.
    Font* GetFont();

private:
    struct GpuVertex2D {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch2D {
        size_t first, count;
        GLuint texture;
        bool clipped;
        Rect clip;
    };
    void StartBatch(GLuint texture);

    std::unique_ptr<Shader> shader;
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;
    std::vector<GpuVertex2D> vertices;
    std::vector<Batch2D> batches;
    std::vector<Rect> clipStack;
    std::unique_ptr<Font> font;
    bool fontFailed = false;
    GLuint atlasTexture = 0;
    uint64_t atlasVersion = 0;
};

}  // namespace engine::render_internal
