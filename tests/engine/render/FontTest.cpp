// Font: measurement for Latin and CJK text (through the fallback face), UTF-8 decoding of bad input,
// and load errors that name the file. None of this needs a GL context.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/Font.h"

namespace engine {
namespace {

std::unique_ptr<Font> DefaultFont() {
    std::string error;
    auto font = Font::LoadDefault(&error);
    EXPECT_TRUE(font) << error;
    return font;
}

TEST(Font, MeasuresLatinAndCjkThroughTheFallback) {
    auto font = DefaultFont();
    ASSERT_TRUE(font);
    Vector2 abc = font->Measure("abc", 20);
    Vector2 cjk = font->Measure("减速", 20);
    EXPECT_GT(abc.x, 0);
    EXPECT_GT(cjk.x, 0);
    EXPECT_EQ(abc.y, font->LineHeight(20));
    // Latin comes from the primary face, the CJK glyphs only from the fallback.
    EXPECT_EQ(font->FaceFor('a'), 0);
    EXPECT_EQ(font->FaceFor(U'减'), 1);
    EXPECT_EQ(font->FaceFor(U'速'), 1);
    // CJK ideographs are about one em wide each.
    EXPECT_NEAR(cjk.x, 40.0f, 4.0f);
    // Widths scale with size; lines stack; the widest line sets the width.
    EXPECT_NEAR(font->Measure("abc", 40).x, 2 * abc.x, 1e-3f);
    Vector2 two = font->Measure("abc\na", 20);
    EXPECT_EQ(two.x, abc.x);
    EXPECT_EQ(two.y, 2 * abc.y);
    EXPECT_EQ(font->Measure("", 20).x, 0.0f);
}

TEST(Font, BakesVisibleGlyphsIntoTheAtlas) {
    auto font = DefaultFont();
    ASSERT_TRUE(font);
    uint64_t version = font->AtlasVersion();
    const Glyph& space = font->GetGlyph(' ');
    EXPECT_FALSE(space.visible);
    EXPECT_GT(space.advance, 0);
    for (uint32_t cp : {uint32_t('A'), uint32_t(U'减')}) {
        const Glyph& g = font->GetGlyph(cp);
        ASSERT_TRUE(g.visible);
        EXPECT_LT(g.x0, g.x1);
        EXPECT_LT(g.y0, g.y1);
        // Some coverage lands inside the glyph's atlas rectangle.
        int size = font->AtlasSize(), inked = 0;
        for (int y = int(g.v0 * size); y < int(g.v1 * size); ++y)
            for (int x = int(g.u0 * size); x < int(g.u1 * size); ++x)
                inked += font->AtlasPixels()[y * size + x] > 128;
        EXPECT_GT(inked, 20) << "code point " << cp;
    }
    EXPECT_GT(font->AtlasVersion(), version);
    // A second request is served from the cache.
    uint64_t after = font->AtlasVersion();
    font->GetGlyph('A');
    EXPECT_EQ(font->AtlasVersion(), after);
}

TEST(Font, DecodesUtf8AndReplacesBadBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"ascii", "ab", {'a', 'b'}},
        {"two and three bytes", "\xC3\xA9\xE5\x87\x8F", {0xE9, 0x51CF}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "\x80z", {0xFFFD, 'z'}},
        {"truncated at end", "a\xE5\x87", {'a', 0xFFFD, 0xFFFD}},
        {"bad continuation", "\xC3(", {0xFFFD, '('}},
    };
    for (const Case& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Font, LoadErrorsNameTheFile) {
    std::string notFont = testing::TempDir() + "not_a_font.ttf";
    std::ofstream(notFont) << "this is plain text, not a font";
    struct Case {
        std::string path;
        const char* problem;
    };
    const Case cases[] = {
        {"/nonexistent/font.ttf", "cannot open"},
        {notFont, "not a TrueType font"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Font::Load({c.path}, &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::remove(notFont.c_str());
}

}  // namespace
}  // namespace engine
