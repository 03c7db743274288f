// ShapeRaster: signed distances of the icon shapes and their painting.
#include "engine/ui/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Turns vector shapes into pixels by way of signed distances. RasterShapes samples
// ShapePrimitive::Distance at pixel centres, shape by shape in list order, converts each distance
// to a coverage and blends it into a float buffer that becomes bytes at the end. HashShapes
// digests the fields that Distance and the blending read, so a new field that changes the picture
// has to be mixed in there too.
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Positive degrees turn counter-clockwise; the Box case passes -angle to bring the point into the
// box's own axes.
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    // h is where p projects onto the segment, clamped to its ends: for a (0, 0), b (1, 0) and p
    // (2, 0) it is 2 cut to 1, so the distance is 1. A zero-length segment uses h = 0 and measures
    // to a instead of dividing by zero.
    float h = len2 > 0 ? Mathf::Clamp01((pa.x * ba.x + pa.y * ba.y) / len2) : 0.0f;
    return Length(pa - ba * h);
}

// Even-odd winding, so a polygon may be concave (a shirt, a hat's brim).
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    if (v.size() < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // An edge counts only if its ends lie on different sides of p.y. The strict comparison
        // counts a vertex shared by two edges consistently, and it skips horizontal edges, so the
        // division never sees equal y values.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

}  // namespace

float ShapePrimitive::Distance(Vector2 p) const {
    switch (kind) {
        case ShapeKind::Circle:
            return Length(p - a) - radius;
        case ShapeKind::Ring:
            return std::abs(Length(p - a) - radius) - width * 0.5f;
        case ShapeKind::Box: {
            Vector2 q = Rotate(p - a, -angle);
            float r = std::min(radius, std::min(b.x, b.y));
            // d is measured from the box shrunk by r, and r is subtracted again at the end to
            // round the corners. With b (0.3, 0.2), r 0.05 and q (0.4, 0), d is (0.15, -0.15) and
            // the result 0.15 - 0.05 = 0.1.
            Vector2 d{std::abs(q.x) - b.x + r, std::abs(q.y) - b.y + r};
            Vector2 out{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
            return Length(out) + std::min(std::max(d.x, d.y), 0.0f) - r;
        }
        case ShapeKind::Segment:
            return SegmentDistance(p, a, b) - width * 0.5f;
        case ShapeKind::Polygon:
            return PolygonDistance(p, points);
        case ShapeKind::Star: {
            int n = std::max(2, sides);
            std::vector<Vector2> v;
            v.reserve(size_t(n) * 2);
            for (int i = 0; i < n * 2; ++i) {
                // Even vertices lie on the outer radius and odd ones on the inner, starting
                // straight up when angle is 0; five sides give ten vertices 36 degrees apart.
                float r = (i % 2 == 0) ? radius : width;
                float t = (90.0f + angle + 180.0f * float(i) / float(n)) * Mathf::Deg2Rad;
                v.push_back(a + Vector2{std::cos(t), std::sin(t)} * r);
            }
            return PolygonDistance(p, v);
        }
        case ShapeKind::Arc: {
            Vector2 q = p - a;
            float ring = std::abs(Length(q) - radius) - width * 0.5f;
            float t = std::atan2(q.y, q.x) * Mathf::Rad2Deg;
            // Adding 720 before fmod lets an arc cross 0 degrees: b (350, 10) gives a span of 20,
            // and a point at 5 degrees gets rel 15, so it lies on the arc.
            float from = b.x, span = std::fmod(b.y - b.x + 720.0f, 360.0f);
            float rel = std::fmod(t - from + 720.0f, 360.0f);
            if (rel <= span) return ring;
            // Past a flat end: the distance to that end's cap.
            auto end = [&](float deg) {
                // The cap is a radial line across the band, relative to the centre as q is.
                Vector2 dir{std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)};
                Vector2 c = dir * radius, half = dir * (width * 0.5f);
                return SegmentDistance(q, c - half, c + half);
            };
            return std::min(end(from), end(from + span));
        }
    }
    return 1e9f;
}

void ShapePrimitive::Reflect(TypeBuilder<ShapePrimitive>& t) {
    t.Field(CUFF_MEMBER(ShapePrimitive, kind))
        .Field(CUFF_MEMBER(ShapePrimitive, color))
        .Field(CUFF_MEMBER(ShapePrimitive, a))
        .Field(CUFF_MEMBER(ShapePrimitive, b))
        .Field(CUFF_MEMBER(ShapePrimitive, radius))
        .Field(CUFF_MEMBER(ShapePrimitive, width))
        .Field(CUFF_MEMBER(ShapePrimitive, angle))
        .Field(CUFF_MEMBER(ShapePrimitive, sides))
        .Field(CUFF_MEMBER(ShapePrimitive, points))
        .Field(CUFF_MEMBER(ShapePrimitive, cut));
}

std::vector<uint8_t> RasterShapes(const std::vector<ShapePrimitive>& shapes, int width, int height) {
    // At least one pixel each way keeps the buffer non-empty and 1 / side finite.
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<float> px(size_t(width) * size_t(height) * 4, 0.0f);  // premultiplied while painting
    const float side = float(std::min(width, height));
    // A 64 x 32 image has side 32, ox 16 and oy 0. The margins are sampled too, with u below 0 or
    // above 1, so a shape reaching outside the unit box still shows there.
    const float ox = (float(width) - side) * 0.5f, oy = (float(height) - side) * 0.5f;
    const float pixel = 1.0f / side;  // one pixel in unit lengths: the width of the soft edge
    for (const ShapePrimitive& s : shapes) {
        for (int y = 0; y < height; ++y) {
            float v = (float(height - 1 - y) + 0.5f - oy) * pixel;  // row 0 is the top
            for (int x = 0; x < width; ++x) {
                float u = (float(x) + 0.5f - ox) * pixel;
                // Coverage is 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel
                // outside.
                float cover = Mathf::Clamp01(0.5f - s.Distance({u, v}) / pixel);
                if (cover <= 0) continue;
                float* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
                if (s.cut) {
                    // Scaling colour and alpha together keeps the hue of what remains. Only
                    // earlier shapes are erased; later ones can paint into the hole.
                    for (int k = 0; k < 4; ++k) p[k] *= 1.0f - cover;
                    continue;
                }
                float a = s.color.a * cover;
                p[0] = s.color.r * a + p[0] * (1 - a);
                p[1] = s.color.g * a + p[1] * (1 - a);
                p[2] = s.color.b * a + p[2] * (1 - a);
                p[3] = a + p[3] * (1 - a);
            }
        }
    }
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); i += 4) {
        float a = px[i + 3];
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplying: opaque white at half coverage over nothing is stored as
            // 0.5 in all four channels and comes out as white with alpha 0.5. Empty pixels become
            // 0 rather than dividing by zero.
            float c = a > 0 ? px[i + size_t(k)] / a : 0.0f;
            out[i + size_t(k)] = uint8_t(std::lround(Mathf::Clamp01(c) * 255.0f));
        }
        out[i + 3] = uint8_t(std::lround(Mathf::Clamp01(a) * 255.0f));
    }
    return out;
}

uint64_t HashShapes(const std::vector<ShapePrimitive>& shapes) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const ShapePrimitive& s : shapes) {
        int kind = int(s.kind), cut = s.cut ? 1 : 0;
        // Fields are copied out one by one because hashing the struct's own bytes would take in
        // padding and the vector's pointers.
        float f[] = {s.color.r, s.color.g, s.color.b, s.color.a, s.a.x,  s.a.y,
                     s.b.x,     s.b.y,     s.radius,  s.width,   s.angle};
        mix(&kind, sizeof kind);
        mix(f, sizeof f);
        mix(&s.sides, sizeof s.sides);
        mix(&cut, sizeof cut);
        for (const Vector2& p : s.points) mix(&p, sizeof p);
        // Closes the variable-length point list, so its bytes don't run straight into the next
        // shape's.
        int end = -1;
        mix(&end, sizeof end);
    }
    return h;
}

}  // namespace engine
