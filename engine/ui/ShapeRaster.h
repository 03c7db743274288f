// ShapeRaster: vector shapes painted into an RGBA image on the CPU, with a one-pixel soft edge
// from each shape's signed distance. The UI draws icons with it (ShapeIcon): painted once per size,
// then drawn as one textured quad, so an icon costs a frame no more than an image does.
//
// Shapes live in a unit box, (0, 0) at the bottom-left and (1, 1) at the top-right, lengths in the
// same units; each is painted over the ones before it (or, with `cut`, erases what is under it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"

namespace engine {

// Circle: centre a, radius. Ring: centre a, radius to the middle of the band, band `width`.
// Box: centre a, half-size b, corner `radius`, turned by `angle` degrees (counter-clockwise).
// Segment: a capsule from a to b, `width` across. Polygon: `points` in order (convex or not).
// Star: centre a, outer `radius`, inner radius `width`, `sides` points, turned by `angle`.
// Arc: a Ring only between angles b.x and b.y (degrees, counter-clockwise from +x), flat ends.
CUFF_ENUM(ShapeKind, Circle, Ring, Box, Segment, Polygon, Star, Arc)

struct ShapePrimitive {
    ShapeKind kind = ShapeKind::Circle;
    Color color = Color::white();
    Vector2 a{0.5f, 0.5f};
    Vector2 b{0.25f, 0.25f};
    float radius = 0.5f;
    float width = 0.1f;
    float angle = 0;
    int sides = 5;
    std::vector<Vector2> points;
    bool cut = false;  // erase instead of paint

    // Signed distance from p to the shape's edge, in unit-box lengths (negative inside).
    float Distance(Vector2 p) const;
    bool operator==(const ShapePrimitive&) const = default;
    static void Reflect(TypeBuilder<ShapePrimitive>& t);
};

// width x height pixels, 4 bytes each, the first row at the top. The unit box is fitted into the
// image without stretching (centred on the longer side). Straight (not premultiplied) alpha.
std::vector<uint8_t> RasterShapes(const std::vector<ShapePrimitive>& shapes, int width, int height);

// A stable digest of the shapes, to share a painted image between equal icons.
uint64_t HashShapes(const std::vector<ShapePrimitive>& shapes);

}  // namespace engine
