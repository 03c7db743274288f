// CoverageMips: the font atlas's mip levels made on the CPU equal the driver's glGenerateMipmap,
// so text looks (and screenshots read) exactly as before.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/GraphicsContext.h"
#include "engine/render/internal/CoverageMips.h"

namespace engine::render_internal {
namespace {

TEST(CoverageMipsTest, HalvesEachBlockAsTheDriversBilinearTapRounds) {
    struct Case {
        uint8_t a, b, c, d;  // top-left, top-right, bottom-left, bottom-right
        uint8_t expected;
    };
    // Read back from llvmpipe's generated levels; a plain average rounds several of them otherwise.
    const Case cases[] = {{0, 0, 0, 0, 0},      {255, 255, 255, 255, 255}, {0, 21, 0, 219, 61},
                          {0, 0, 5, 0, 2},      {24, 2, 255, 20, 76},      {253, 194, 255, 195, 225},
                          {139, 0, 145, 0, 72}, {0, 0, 1, 76, 20}};
    for (const Case& k : cases) {
        std::vector<uint8_t> out = HalveCoverage({k.a, k.b, k.c, k.d}, 2);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], k.expected) << int(k.a) << " " << int(k.b) << " " << int(k.c) << " " << int(k.d);
    }
    // Blocks come from their own row pair and column pair.
    std::vector<uint8_t> four = {10, 10, 200, 200, 10, 10, 200, 200, 0, 0, 90, 90, 0, 0, 90, 90};
    EXPECT_EQ(HalveCoverage(four, 4), (std::vector<uint8_t>{10, 200, 0, 90}));
}

TEST(CoverageMipsTest, EqualsGenerateMipmapOfTheGLDriver) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(8, 8, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    constexpr int kSize = 64;
    std::vector<uint8_t> image(kSize * kSize);
    uint32_t state = 12345;
    for (uint8_t& v : image) {
        state = state * 1664525u + 1013904223u;
        // Mostly empty and full texels with soft edges between them, like glyph coverage.
        uint32_t r = state >> 24;
        v = uint8_t(r < 96 ? 0 : r > 200 ? 255 : r);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, image.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    glGenerateMipmap(GL_TEXTURE_2D);
    std::vector<uint8_t> level = image;
    int size = kSize;
    for (int i = 1; i <= 3; ++i) {
        level = HalveCoverage(level, size);
        size /= 2;
        std::vector<uint8_t> driver(size_t(size) * size);
        glGetTexImage(GL_TEXTURE_2D, i, GL_RED, GL_UNSIGNED_BYTE, driver.data());
        EXPECT_EQ(level, driver) << "level " << i;
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace engine::render_internal
