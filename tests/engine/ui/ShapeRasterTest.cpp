// Icon shapes painted on the CPU: each kind covers what it should and nothing else, later shapes
// paint over earlier ones and cuts erase them, edges are soft by about a pixel, and the unit box is
// fitted without stretching.
#include <gtest/gtest.h>

#include "engine/ui/ShapeRaster.h"

namespace engine {
namespace {

ShapePrimitive Shape(ShapeKind kind) {
    ShapePrimitive s;
    s.kind = kind;
    return s;
}

// Alpha (0..255) of the pixel whose centre is nearest the unit point (u, v) of a size x size image.
int AlphaAt(const std::vector<uint8_t>& px, int size, float u, float v) {
    int x = int(u * float(size)), y = size - 1 - int(v * float(size));
    return px[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3];
}

TEST(ShapeRaster, EachKindCoversItsOwnPointsOnly) {
    ShapePrimitive circle = Shape(ShapeKind::Circle);
    circle.radius = 0.3f;
    ShapePrimitive ring = Shape(ShapeKind::Ring);
    ring.radius = 0.3f;
    ring.width = 0.1f;
    ShapePrimitive box = Shape(ShapeKind::Box);  // a thin bar turned upright
    box.b = {0.3f, 0.05f};
    box.angle = 90;
    ShapePrimitive seg = Shape(ShapeKind::Segment);
    seg.a = {0.2f, 0.2f};
    seg.b = {0.8f, 0.2f};
    seg.width = 0.1f;
    ShapePrimitive notch = Shape(ShapeKind::Polygon);  // a concave "V" from above
    notch.points = {{0.1f, 0.9f}, {0.5f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}};
    ShapePrimitive star = Shape(ShapeKind::Star);
    star.radius = 0.45f;
    star.width = 0.15f;
    ShapePrimitive arc = Shape(ShapeKind::Arc);  // the upper half of a ring
    arc.radius = 0.3f;
    arc.width = 0.1f;
    arc.b = {0, 180};
    struct Case {
        const char* name;
        ShapePrimitive shape;
        Vector2 in, out;
    } cases[] = {
        {"circle", circle, {0.5f, 0.75f}, {0.5f, 0.85f}},
        {"ring", ring, {0.8f, 0.5f}, {0.5f, 0.5f}},
        {"turned box", box, {0.5f, 0.75f}, {0.75f, 0.5f}},
        {"segment", seg, {0.5f, 0.22f}, {0.5f, 0.35f}},
        {"concave polygon", notch, {0.28f, 0.65f}, {0.5f, 0.8f}},
        {"star", star, {0.5f, 0.8f}, {0.5f + 0.4f * 0.5878f, 0.5f + 0.4f * 0.809f}},  // a tip, a gap
        {"arc", arc, {0.5f, 0.8f}, {0.5f, 0.2f}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> px = RasterShapes({c.shape}, 64, 64);
        EXPECT_EQ(AlphaAt(px, 64, c.in.x, c.in.y), 255) << c.name;
        EXPECT_EQ(AlphaAt(px, 64, c.out.x, c.out.y), 0) << c.name;
        EXPECT_GT(c.shape.Distance(c.out), 0) << c.name;
        EXPECT_LT(c.shape.Distance(c.in), 0) << c.name;
    }
}

TEST(ShapeRaster, LaterShapesPaintOverCutsEraseAndEdgesAreSoft) {
    ShapePrimitive under = Shape(ShapeKind::Circle);
    under.radius = 0.4f;
    under.color = Color::red();
    ShapePrimitive over = under;
    over.radius = 0.2f;
    over.color = Color::blue();
    ShapePrimitive hole = under;
    hole.radius = 0.1f;
    hole.cut = true;
    std::vector<uint8_t> px = RasterShapes({under, over, hole}, 100, 100);
    auto at = [&](int x, int y) { return &px[(size_t(y) * 100 + size_t(x)) * 4]; };
    EXPECT_EQ(at(50, 20)[0], 255);  // red ring between the two circles
    EXPECT_EQ(at(50, 20)[2], 0);
    EXPECT_EQ(at(50, 65)[2], 255);  // blue over it
    EXPECT_EQ(at(50, 65)[0], 0);
    EXPECT_EQ(at(50, 50)[3], 0) << "cut out";
    // Across the outer edge (radius 40 px from the centre) alpha falls within about two pixels.
    int partial = 0;
    for (int x = 85; x < 95; ++x) {
        int a = at(x, 50)[3];
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
    EXPECT_EQ(HashShapes({under, over}), HashShapes({under, over}));
    EXPECT_NE(HashShapes({under, over}), HashShapes({over, under})) << "order is part of the look";
}

TEST(ShapeRaster, AWideImageCentresTheUnitBoxUnstretched) {
    ShapePrimitive dot = Shape(ShapeKind::Circle);
    dot.radius = 0.5f;
    std::vector<uint8_t> px = RasterShapes({dot}, 200, 100);
    auto alpha = [&](int x, int y) { return px[(size_t(y) * 200 + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(100, 50), 255);
    EXPECT_EQ(alpha(100, 2), 255) << "the full height";
    EXPECT_EQ(alpha(40, 50), 0) << "the sides stay empty: a circle, not an ellipse";
    EXPECT_EQ(alpha(160, 50), 0);
}

}  // namespace
}  // namespace engine
