// Layer2D: 2D quads, triangles and text, and their draw into the output.
#include "engine/render/internal/Layer2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/internal/CoverageMips.h"
#include "engine/render/internal/GpuResources.h"

namespace engine::render_internal {

namespace {
// Queues 2D shapes on the CPU and draws them together. Quads, triangles and glyphs append to one
// vertex list, while batches mark the ranges of it that share a texture and clip rectangle. The
// clip on top of the stack is copied into the batch as shapes are queued, so later pushes and pops
// do not affect them. Draw refreshes the glyph atlas if its version changed, uploads the list
// once, issues one draw call per batch and empties the queue. Init has to succeed before Draw is
// used.
constexpr int kAtlasMipLevels = 3;
}  // namespace

Layer2D::Layer2D() = default;
// Defined here, where Font is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it. GL objects are released by Destroy, not by this
// destructor.
Layer2D::~Layer2D() = default;

// Returns false before creating any GL object if the shader does not compile.
bool Layer2D::Init(std::string* error) {
    shader = Shader::Compile("2d", shaders::k2DVertex, shaders::k2DFragment, error);
    if (!shader) return false;
    // The font atlas is coverage only; swizzle it to white with alpha so the 2D shader needs no variant.
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // A plain linear filter until the first atlas upload in Draw, which supplies mip levels and
    // then switches to a mipmapped one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    // The offsets 0, 8 and 16 follow the field order of GpuVertex2D: two floats of position, two
    // of uv, four of colour.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex2D), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex2D), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex2D), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    return true;
}

void Layer2D::Destroy() {
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    // Deleted names are zeroed, so a second call does nothing.
    atlasTexture = vbo = vao = 0;
}

// Makes sure the last batch matches the texture and current clip; the caller then appends vertices
// and raises its count. Only the last batch is considered, because joining an earlier one would
// change the drawing order: textures A, B, A make three batches.
void Layer2D::StartBatch(GLuint texture) {
    bool clipped = !clipStack.empty();
    Rect clip = clipped ? clipStack.back() : Rect();
    if (batches.empty() || batches.back().texture != texture || batches.back().clipped != clipped ||
        (clipped && !(batches.back().clip == clip)))
        batches.push_back(Batch2D{vertices.size(), 0, texture, clipped, clip});
}

void Layer2D::PushQuad(const Vector2 corners[4], float u0, float v0, float u1, float v1, Color c,
                       GLuint texture) {
    StartBatch(texture);
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    // Two triangles share the diagonal from corner 0 to corner 2. The draw uses no index buffer,
    // so those corners are stored twice and a quad takes six vertices.
    for (int k : {0, 1, 2, 0, 2, 3})
        vertices.push_back(GpuVertex2D{corners[k].x, corners[k].y, us[k], vs[k], c.r, c.g, c.b, c.a});
    batches.back().count += 6;
}

void Layer2D::PushQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       Color c, GLuint texture) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    PushQuad(corners, u0, v0, u1, v1, c, texture);
}

void Layer2D::AddTriangles(std::span<const Vertex2D> in, std::span<const uint32_t> indices, GLuint texture) {
    StartBatch(texture);
    // Leftover indices that form no whole triangle are dropped: 8 indices draw 2 triangles. A
    // triangle with an index past the vertices is skipped whole, without affecting the others.
    size_t n = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        if (indices[i] >= in.size() || indices[i + 1] >= in.size() || indices[i + 2] >= in.size()) continue;
        for (size_t k = i; k < i + 3; ++k) {
            const Vertex2D& v = in[indices[k]];
            vertices.push_back(GpuVertex2D{v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                           v.color.b, v.color.a});
        }
        batches.back().count += 3;
    }
}

// Lays text out line by line, measuring each line before placing its glyphs. The quads use this
// layer's atlas texture, which Draw fills from the layer's own font, so f should be the font
// GetFont returns.
void Layer2D::AddText(Font& f, std::string_view utf8, Vector2 position, float size, Color color,
                      TextAnchor anchor) {
    std::vector<uint32_t> cps = Font::DecodeUtf8(utf8);
    // Relies on the anchors being numbered row by row from the upper left: 5 gives column 2 and
    // row 1, the middle right.
    int column = int(anchor) % 3, row = int(anchor) / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float lineHeight = f.LineHeight(size);
    size_t lines = 1 + size_t(std::count(cps.begin(), cps.end(), uint32_t('\n')));
    float blockHeight = lineHeight * float(lines);
    // The y axis points up, so the block's top lies at or above the anchor: two lines of 20 at y =
    // 100 start at 100 for upper, 120 for middle and 140 for lower anchors.
    float top = position.y + (row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight);
    // Whole-pixel baselines and line starts keep glyph edges from smearing across two pixels.
    float baseline = std::round(top - f.Ascent(size));
    size_t start = 0;
    // The comparison includes the end of the text, so empty text and text after a final newline
    // still count as a line, in agreement with the count above.
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != '\n') ++end;
        // Measure this line on its own so centred and right-aligned blocks align per line.
        float lineWidth = 0;
        for (size_t i = start; i < end; ++i) {
            if (i > start) lineWidth += f.Kerning(cps[i - 1], cps[i], size);
            lineWidth += f.GetGlyph(cps[i]).advance * size;
        }
        float pen = std::round(position.x - (column == 0   ? 0.0f
                                             : column == 1 ? lineWidth * 0.5f
                                                           : lineWidth));
        for (size_t i = start; i < end; ++i) {
            if (i > start) pen += f.Kerning(cps[i - 1], cps[i], size);
            const Glyph& g = f.GetGlyph(cps[i]);
            // Glyphs with nothing to draw, still move the pen. The v coordinates are passed
            // swapped, pairing y0 with v1 and y1 with v0.
            if (g.visible)
                PushQuad(pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size, baseline + g.y1 * size,
                         g.u0, g.v1, g.u1, g.v0, color, atlasTexture);
            pen += g.advance * size;
        }
        // Rounding again keeps the next baseline on a whole pixel: from 100 with a line height of
        // 18.4 the baselines are 82 and 64.
        baseline = std::round(baseline - lineHeight);
        start = end + 1;
    }
}

// Stores the overlap with the enclosing clip, so a nested clip can only shrink the area. If they
// do not overlap, the maximum keeps the size at zero: 0 to 100 with 120 to 150 gives 120 to 120,
// which hides what is drawn under it.
void Layer2D::PushClip(const Rect& pixels) {
    Rect r = pixels;
    if (!clipStack.empty()) {
        const Rect& o = clipStack.back();
        float x0 = std::max(r.xMin(), o.xMin()), y0 = std::max(r.yMin(), o.yMin());
        float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
        r = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    clipStack.push_back(r);
}

void Layer2D::PopClip() {
    if (!clipStack.empty()) clipStack.pop_back();
}

// Text already queued holds uvs of the old font's atlas, so change fonts while no text is waiting.
// Clearing fontFailed lets GetFont try the default again when f is null.
void Layer2D::SetFont(std::unique_ptr<Font> f) {
    font = std::move(f);
    atlasVersion = 0;
    fontFailed = false;
}

Font* Layer2D::GetFont() {
    if (!font && !fontFailed) {
        std::string error;
        font = Font::LoadDefault(&error);
        if (!font) {
            // Remembers the failure, so later calls return null without loading or logging again.
            fontFailed = true;
            Log::Error(error + "; text will not be drawn");
        }
        atlasVersion = 0;
    }
    return font.get();
}

void Layer2D::Draw(GLuint fbo, int width, int height, FrameStats& stats) {
    if (batches.empty()) return;
    if (font && font->AtlasVersion() != atlasVersion) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // The atlas has one byte per pixel, so rows of the small mip levels need not be multiples
        // of the default four-byte alignment.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int size = font->AtlasSize();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, font->AtlasPixels().data());
        // Glyphs are baked large; mipmaps keep small labels from sparkling. Three levels stay
        // within the gap between glyphs. Made here rather than by glGenerateMipmap (CoverageMips.h).
        const std::vector<uint8_t>* from = &font->AtlasPixels();
        std::vector<uint8_t> level;
        for (int i = 1; i <= kAtlasMipLevels && size >= 2; ++i) {
            // Each level is made from the one before. The source may be level itself, which works
            // because the result is complete before it is assigned.
            level = HalveCoverage(*from, size);
            from = &level;
            size /= 2;
            glTexImage2D(GL_TEXTURE_2D, i, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The chain stops before 1 by 1, and without this limit the texture could count as
        // incomplete under a mipmapped filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAtlasMipLevels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        atlasVersion = font->AtlasVersion();
    }
    GpuResources::UploadStream(vbo, capacity, vertices.data(), vertices.size() * sizeof(GpuVertex2D));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses its own factors so that coverage adds up: 0.5 over 0.5 leaves 0.75, where the
    // colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader->Use();
    shader->Set("uProjection", Matrix4x4::Ortho(0, float(width), 0, float(height), -1, 1));
    shader->Set("uTexture", 0);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch2D& b : batches) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Clip rectangles and glScissor both count from the bottom-left, so no flip is needed.
            // Negative sizes are raised to 0, since glScissor rejects them with an error.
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
    // The scissor test would also limit later clears and draws, so it is not left on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Clearing keeps the allocated memory for the next frame. The clip stack is left alone;
    // ClearClips empties it.
    vertices.clear();
    batches.clear();
}

}  // namespace engine::render_internal
