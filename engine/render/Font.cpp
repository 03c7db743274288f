// Font: face loading, metrics and the on-demand glyph atlas (shelf packing).
#include "engine/render/Font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

// The file is mapped, not read: a face is megabytes (the CJK fallback is 5 MB) of which drawing
// touches a few pages, and mapped pages that are never touched cost no memory.
struct Font::Face {
    std::string path;
    // Points into either the mapping or data, whichever Open filled.
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    void* mapped = nullptr;           // the mapping, when the file could be mapped
    std::vector<unsigned char> data;  // else its contents, read
    // Keeps pointers into bytes rather than a copy, so the font data must stay in place as long as
    // the face is used.
    stbtt_fontinfo info{};
    float unitScale = 0;  // font units -> pixels for an em of 1 pixel

    ~Face() {
        if (mapped) munmap(mapped, size);
    }
    // False when the file cannot be opened.
    bool Open() {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // mmap rejects a zero length, so an empty file takes the reading path below and ends with
        // size 0.
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped = p;
                size = size_t(st.st_size);
                bytes = static_cast<const unsigned char*>(p);
            }
        }
        // A mapping outlives its descriptor, so the file can be closed right away.
        close(fd);
        if (mapped) return true;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes = data.data();
        size = data.size();
        return true;
    }
};

// Defined here because destroying the faces needs the complete Face type, which the header only
// declares.
Font::~Font() = default;

// All or nothing: the first path that fails drops the faces already loaded and returns null.
std::unique_ptr<Font> Font::Load(const std::vector<std::string>& paths, std::string* error) {
    auto fail = [&](const std::string& path, const char* what) -> std::unique_ptr<Font> {
        if (error) *error = path + ": " + what;
        return nullptr;
    };
    if (paths.empty()) return fail("font", "no font file given");
    std::unique_ptr<Font> font(new Font());
    for (const std::string& path : paths) {
        auto face = std::make_unique<Face>();
        face->path = path;
        if (!face->Open()) return fail(path, "cannot open font file");
        // stb_truetype is given no length, so a file too short for the 12-byte header is turned
        // away before it is parsed.
        if (face->size < 12) return fail(path, "not a TrueType font (file too short)");
        // .ttc collections hold several faces; the first is the regular one.
        int offset = stbtt_GetFontOffsetForIndex(face->bytes, 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes, offset))
            return fail(path, "not a TrueType font");
        face->unitScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
        font->faces.push_back(std::move(face));
    }
    font->atlas.assign(size_t(font->atlasSize) * font->atlasSize, 0);
    return font;
}

std::unique_ptr<Font> Font::LoadDefault(std::string* error) {
    std::vector<std::string> paths{kDefaultPath};
    // Load fails if any path fails, so the optional fallback is probed first and left out when
    // absent.
    if (std::ifstream(kCjkFallbackPath).good())
        paths.push_back(kCjkFallbackPath);
    else
        Log::Warning(std::string(kCjkFallbackPath) + ": CJK fallback font missing; CJK text will not draw");
    return Load(paths, error);
}

std::vector<uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            // Only one byte is skipped after an error, so decoding picks up again at the next
            // valid lead. A text ending in E4 B8, cut short of its third byte, yields two U+FFFD.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte keeps its payload bits and each continuation adds six. C3 A9: 0x03, then
        // (0x03 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The first face in load order wins; glyph index 0 is TrueType's missing glyph, so it counts as
// not found.
int Font::FaceFor(uint32_t cp) const {
    for (size_t i = 0; i < faces.size(); ++i)
        if (stbtt_FindGlyphIndex(&faces[i]->info, int(cp)) != 0) return int(i);
    return -1;
}

bool Font::HasGlyph(uint32_t cp) const { return FaceFor(cp) >= 0; }

float Font::AdvanceOf(uint32_t cp, float size) const {
    int face = std::max(FaceFor(cp), 0);  // missing glyphs advance like the primary's box glyph
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&faces[face]->info, int(cp), &advance, &bearing);
    return float(advance) * faces[face]->unitScale * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    int a = FaceFor(left), b = FaceFor(right);
    // Kerning pairs exist only within one face, so a pair split between primary and fallback, or
    // missing from both, gets none.
    if (a < 0 || a != b) return 0;
    return float(stbtt_GetCodepointKernAdvance(&faces[a]->info, int(left), int(right))) *
           faces[a]->unitScale * size;
}

// Line metrics come from the primary face alone, so fallback glyphs do not change the line
// spacing.
float Font::Ascent(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces[0]->info, &ascent, &descent, &gap);
    return float(ascent) * faces[0]->unitScale * size;
}

float Font::Descent(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces[0]->info, &ascent, &descent, &gap);
    // The font's descent is negative below the baseline; the sign is turned to give a positive
    // distance.
    return float(-descent) * faces[0]->unitScale * size;
}

float Font::LineHeight(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces[0]->info, &ascent, &descent, &gap);
    return float(ascent - descent + gap) * faces[0]->unitScale * size;
}

// Empty text measures zero wide but one line high, and a trailing newline adds a line.
Vector2 Font::Measure(std::string_view utf8, float size) const {
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    float widest = 0, line = 0;
    int lines = 1;
    uint32_t prev = 0;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            // Clearing prev stops kerning from pairing the last glyph of one line with the first
            // of the next.
            prev = 0;
            ++lines;
            continue;
        }
        if (prev) line += Kerning(prev, cp, size);
        line += AdvanceOf(cp, size);
        prev = cp;
    }
    widest = std::max(widest, line);
    return Vector2{widest, LineHeight(size) * float(lines)};
}

// Fills shelves left to right and opens a new one, below the tallest glyph of the last, when the
// width runs out. In a 1024 atlas with shelfX at 980, a glyph 40 wide needs 1028 and starts a new
// shelf. On false, x and y are left unset, though the cursor may already have moved to the new
// shelf.
bool Font::Pack(int w, int h, int& x, int& y) {
    if (shelfX + w + kGlyphGap > atlasSize) {
        shelfY += shelfHeight + kGlyphGap;
        shelfX = kGlyphGap;
        shelfHeight = 0;
    }
    if (shelfY + h + kGlyphGap > atlasSize || w + 2 * kGlyphGap > atlasSize) return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + kGlyphGap;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

void Font::Grow() {
    // Doubling keeps every baked glyph where it is; only their uvs shrink by half.
    int old = atlasSize;
    atlasSize *= 2;
    std::vector<uint8_t> bigger(size_t(atlasSize) * atlasSize, 0);
    for (int row = 0; row < old; ++row)
        std::copy_n(atlas.begin() + size_t(row) * old, old, bigger.begin() + size_t(row) * atlasSize);
    atlas.swap(bigger);
    // Cached glyphs are updated in place; uvs copied out before a growth no longer match the
    // atlas.
    for (auto& [cp, g] : glyphs) {
        g.u0 *= 0.5f;
        g.u1 *= 0.5f;
        g.v0 *= 0.5f;
        g.v1 *= 0.5f;
    }
    ++atlasVersion;
}

// Every code point asked for is cached, even one with nothing to draw, so lookup and baking happen
// once. The reference stays good as more glyphs are added, since unordered_map does not move its
// elements.
const Glyph& Font::GetGlyph(uint32_t cp) {
    auto found = glyphs.find(cp);
    if (found != glyphs.end()) return found->second;
    Glyph g;
    g.advance = AdvanceOf(cp, 1.0f);
    int faceIndex = FaceFor(cp);
    if (faceIndex >= 0) {
        Face& face = *faces[faceIndex];
        float scale = face.unitScale * kBakeSize;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&face.info, int(cp), scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // Spaces have an empty box; they keep their advance and stay invisible.
        if (w > 0 && h > 0) {
            int px = 0, py = 0;
            bool packed = Pack(w, h, px, py);
            // The atlas doubles from 1024 up to 4096 and no further.
            if (!packed && atlasSize < 4096) {
                Grow();
                packed = Pack(w, h, px, py);
            }
            if (packed) {
                // The atlas pointer and row stride are read after packing, because Grow replaces
                // the buffer and changes its width.
                stbtt_MakeCodepointBitmap(&face.info, atlas.data() + size_t(py) * atlasSize + px, w, h,
                                          atlasSize, scale, scale, int(cp));
                ++atlasVersion;
                // Dividing by the bake size stores the box for size 1: 24 baked pixels become 0.5.
                float inv = 1.0f / kBakeSize, tex = 1.0f / float(atlasSize);
                // stb boxes are y-down from the baseline; glyph boxes here are y-up.
                g.x0 = float(x0) * inv;
                g.x1 = float(x1) * inv;
                // Flipping y swaps the edges: stb's y0 = -36, y1 = 12 gives a box from -0.25 to
                // 0.75.
                g.y0 = float(-y1) * inv;
                g.y1 = float(-y0) * inv;
                g.u0 = float(px) * tex;
                g.u1 = float(px + w) * tex;
                g.v0 = float(py) * tex;
                g.v1 = float(py + h) * tex;
                g.visible = true;
            } else if (!warnedFull) {
                // Warns once per font; the glyph is still cached with its advance, so text keeps
                // its spacing.
                warnedFull = true;
                Log::Warning(faces[0]->path + ": glyph atlas is full; further new glyphs are not drawn");
            }
        }
    }
    return glyphs.emplace(cp, g).first->second;
}

}  // namespace engine
