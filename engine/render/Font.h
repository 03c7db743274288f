// Font: TrueType faces (a primary and fallbacks, e.g. DejaVu Sans then WenQuanYi for CJK) read with
// stb_truetype, text measurement, and a glyph atlas baked on demand. Needs no GL context, so UI layout
// can measure text in headless runs; the renderer uploads the atlas when it changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

// A baked glyph. Box and advance are in pixels at size 1 (multiply by the text size); the box is
// relative to the pen on the baseline, y up. uv is in [0,1] atlas coordinates, v = 0 at the top row.
struct Glyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;  // false for spaces and glyphs no face has
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kCjkFallbackPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    ~Font();
    // Faces in priority order; every path must load. Null plus "<path>: <problem>" in *error otherwise.
    static std::unique_ptr<Font> Load(const std::vector<std::string>& paths, std::string* error);
    // DejaVu Sans with the CJK fallback (the fallback is skipped with a warning when missing).
    static std::unique_ptr<Font> LoadDefault(std::string* error);

    // Width of the widest line and height of all lines ('\n' separates lines), in pixels.
    Vector2 Measure(std::string_view utf8, float size) const;
    float LineHeight(float size) const;
    float Ascent(float size) const;   // baseline to top of the line
    float Descent(float size) const;  // baseline to bottom, positive
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // True when some face has a real glyph for the code point.
    bool HasGlyph(uint32_t codepoint) const;
    // Index of the face that draws the code point (0 = primary), -1 when none has it.
    int FaceFor(uint32_t codepoint) const;

    // Bakes the glyph into the atlas on first use.
    const Glyph& GetGlyph(uint32_t codepoint);

    // Single-channel coverage atlas, AtlasSize() squared, row 0 at the top.
    int AtlasSize() const { return atlasSize; }
    const std::vector<uint8_t>& AtlasPixels() const { return atlas; }
    // Bumped whenever pixels change, so the renderer re-uploads only then.
    uint64_t AtlasVersion() const { return atlasVersion; }

    // Invalid bytes decode to U+FFFD, never past the end.
    static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

private:
    Font() = default;
    struct Face;
    float AdvanceOf(uint32_t codepoint, float size) const;
    bool Pack(int w, int h, int& x, int& y);
    void Grow();

    std::vector<std::unique_ptr<Face>> faces;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::vector<uint8_t> atlas;
    int atlasSize = 1024;
    // Empty texels between glyphs, so the renderer's mipmaps (small text) do not bleed neighbours in.
    static constexpr int kGlyphGap = 8;
    int shelfX = kGlyphGap, shelfY = kGlyphGap, shelfHeight = 0;
    uint64_t atlasVersion = 1;
    bool warnedFull = false;
    // Glyphs are baked at this em size and scaled when drawn.
    static constexpr float kBakeSize = 48.0f;
};

}  // namespace engine
