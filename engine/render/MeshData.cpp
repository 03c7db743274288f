// MeshData: primitive generators (boxes with hard faces, lathed round shapes) and part assembly.
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Builds triangle meshes in memory from a few shared pieces. Round shapes describe a top-to-bottom
// profile for AddLathe to spin around the y axis, and AddDisc closes flat ends; the box is made of
// independent faces, the plane and quad of direct vertices. Every generator ends in AddVertex and
// AddTriangle, which only append, so indices already handed out stay valid. Append relies on this
// to merge finished parts into one mesh by shifting their indices. Winding must stay consistent
// throughout, because (b - a) x (c - a) has to point outwards.
constexpr float kTwoPi = 6.28318530717958647692f;

// p0..p3 go round the face so that (p1 - p0) x (p2 - p0) is the outward normal.
void AddFace(MeshData& mesh, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 normal) {
    // Each face owns its four vertices, because a corner shared with a neighbouring face could
    // hold only one normal and the edge would shade as rounded. A box therefore has 24 vertices,
    // not 8.
    uint32_t a = mesh.AddVertex(p0, normal, {0, 0});
    uint32_t b = mesh.AddVertex(p1, normal, {0, 1});
    uint32_t c = mesh.AddVertex(p2, normal, {1, 1});
    uint32_t d = mesh.AddVertex(p3, normal, {1, 0});
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
}

// Exact cos/sin for the seam so the first and last columns weld.
void RingAngle(int j, int segments, float& c, float& s) {
    // The modulo turns j == segments back into angle 0, so with 24 segments column 24 gets exactly
    // the position of column 0. Computing cos and sin of a rounded full turn could leave a
    // hairline crack. Segments must be above zero, which the public generators ensure by clamping
    // to at least 3.
    float phi = kTwoPi * float(j % segments) / float(segments);
    c = std::cos(phi);
    s = std::sin(phi);
}

}  // namespace

uint32_t MeshData::AddVertex(Vector3 position, Vector3 normal, Vector2 uv, Color color) {
    vertices.push_back(Vertex{position, normal, uv, color});
    return uint32_t(vertices.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

MeshData MeshData::Box() {
    MeshData m;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[axis] * sign;
            // Two tangents whose cross product is n.
            Vector3 a = axes[(axis + 1) % 3], b = axes[(axis + 2) % 3];
            // Swapping the tangents reverses their cross product, so the negative side also gets
            // an outward normal: up x forward gives right, forward x up gives left.
            if (sign < 0) std::swap(a, b);
            Vector3 c = n * 0.5f;
            a = a * 0.5f;
            b = b * 0.5f;
            AddFace(m, c - a - b, c + a - b, c + a + b, c - a + b, n);
        }
    }
    return m;
}

// Needs at least two profile rows, since the v coordinate divides by rows - 1, and they must run
// from top to bottom or the triangles would face inwards. Each row gets segments + 1 vertices: the
// last column repeats the first position but carries u = 1 instead of 0, so a texture wraps
// without running backwards across the final strip.
void MeshData::AddLathe(const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = uint32_t(vertices.size());
    int rows = int(profile.size());
    for (int k = 0; k < rows; ++k) {
        const ProfilePoint& p = profile[k];
        for (int j = 0; j <= segments; ++j) {
            float c, s;
            RingAngle(j, segments, c, s);
            Vector3 n = Vector3{p.normalRadius * c, p.normalY, p.normalRadius * s}.normalized();
            AddVertex({p.radius * c, p.y, p.radius * s}, n,
                      {float(j) / float(segments), 1.0f - float(k) / float(rows - 1)});
        }
    }
    uint32_t stride = uint32_t(segments + 1);
    for (int k = 0; k + 1 < rows; ++k) {
        for (int j = 0; j < segments; ++j) {
            // Here a and b are neighbours on row k, with c and d directly below them on row k + 1.
            // Adding base lets a lathe follow geometry already in the mesh.
            uint32_t a = base + uint32_t(k) * stride + uint32_t(j);
            uint32_t b = a + 1, c = a + stride, d = c + 1;
            // Rows of zero radius (poles, apex) would give slivers of zero area.
            if (profile[k].radius > 0) AddTriangle(a, b, c);
            if (profile[k + 1].radius > 0) AddTriangle(b, d, c);
        }
    }
}

// Rim vertices are not shared with a lathed side even where positions coincide, since the cap
// needs a vertical normal to keep a hard edge.
void MeshData::AddDisc(float y, float radius, bool facingUp, int segments) {
    Vector3 n = facingUp ? Vector3::up() : Vector3::down();
    uint32_t centre = AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = uint32_t(vertices.size());
    for (int j = 0; j < segments; ++j) {
        float c, s;
        RingAngle(j, segments, c, s);
        AddVertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) {
        // No seam column is needed because the texture is mapped flat across the disc, so the last
        // triangle wraps to the first rim vertex. The order of p and q flips with the facing to
        // keep the winding outward.
        uint32_t p = first + uint32_t(j), q = first + uint32_t((j + 1) % segments);
        if (facingUp)
            AddTriangle(centre, q, p);
        else
            AddTriangle(centre, p, q);
    }
}

MeshData MeshData::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        float theta = 0.5f * kTwoPi * float(k) / float(rings);
        // The sine of a rounded pi is not exactly zero, so the poles are set by hand; this puts
        // them on the axis and lets AddLathe skip their collapsed triangles. The default 24 by 16
        // sphere has 16 * 24 * 2 - 48 = 720 triangles.
        float s = (k == 0 || k == rings) ? 0.0f : std::sin(theta), c = std::cos(theta);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    MeshData m;
    m.AddLathe(profile, segments);
    return m;
}

MeshData MeshData::Capsule(int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    const float radius = 0.5f, halfBody = 0.5f;
    std::vector<ProfilePoint> profile;
    for (int half = 0; half < 2; ++half) {
        float centreY = half == 0 ? halfBody : -halfBody;
        for (int k = 0; k <= capRings; ++k) {
            // The upper half sweeps from 0 to a quarter turn, the lower from a quarter to a half
            // turn. Both include the equator, at y = 0.5 and y = -0.5, and the band AddLathe
            // builds between those two rows is the straight body.
            float theta = 0.25f * kTwoPi * (float(k) / float(capRings) + float(half));
            bool pole = (half == 0 && k == 0) || (half == 1 && k == capRings);
            float s = pole ? 0.0f : std::sin(theta), c = std::cos(theta);
            profile.push_back({radius * s, centreY + radius * c, s, c});
        }
    }
    MeshData m;
    m.AddLathe(profile, segments);
    return m;
}

MeshData MeshData::Cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    m.AddLathe({{0.5f, 1.0f, 1, 0}, {0.5f, -1.0f, 1, 0}}, segments);
    m.AddDisc(1.0f, 0.5f, true, segments);
    m.AddDisc(-1.0f, 0.5f, false, segments);
    return m;
}

MeshData MeshData::Cone(int segments) {
    segments = std::max(segments, 3);
    const float radius = 0.5f, height = 1.0f;
    // The side normal leans up by radius/height.
    MeshData m;
    // The side runs along (0.5, -1) in radius and y, and (1, 0.5) is perpendicular to it: 0.5 -
    // 0.5 = 0. AddLathe normalizes it. The apex is a row of coincident vertices, so each column
    // keeps its own normal there.
    m.AddLathe({{0.0f, 0.5f, height, radius}, {radius, -0.5f, height, radius}}, segments);
    m.AddDisc(-0.5f, radius, false, segments);
    return m;
}

MeshData MeshData::Plane(int subdivisions) {
    int n = std::max(subdivisions, 1);
    MeshData m;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            float u = float(i) / float(n), v = float(j) / float(n);
            m.AddVertex({-5.0f + 10.0f * u, 0, -5.0f + 10.0f * v}, Vector3::up(), {u, v});
        }
    // Vertices were added with z varying fastest, so a + 1 is one step along z and a + stride one
    // step along x. With n = 4 that makes 25 vertices and 32 triangles.
    uint32_t stride = uint32_t(n + 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            uint32_t a = uint32_t(i) * stride + uint32_t(j), b = a + 1, c = a + stride, d = c + 1;
            m.AddTriangle(a, b, c);
            m.AddTriangle(b, d, c);
        }
    return m;
}

MeshData MeshData::Quad() {
    MeshData m;
    Vector3 n = Vector3::back();
    uint32_t a = m.AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t b = m.AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
    uint32_t c = m.AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t d = m.AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
    return m;
}

MeshData MeshData::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return Box();
}

MeshData& MeshData::Append(const MeshData& part, const Matrix4x4& transform, Color tint) {
    // Under uneven scale, normals transformed like positions would stop being perpendicular:
    // stretching x by 2 must turn the direction (1, 1, 0) into (0.5, 1, 0). The result is
    // normalized because scale also changes its length.
    Matrix4x4 normalMatrix = transform.inverse().transpose();
    Vector3 c0 = transform.MultiplyVector(Vector3::right());
    Vector3 c1 = transform.MultiplyVector(Vector3::up());
    Vector3 c2 = transform.MultiplyVector(Vector3::forward());
    // A mirroring transform turns the surface inside out unless the winding flips with it.
    bool mirrored = Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0;
    uint32_t base = uint32_t(vertices.size());
    for (const Vertex& v : part.vertices)
        vertices.push_back(Vertex{transform.MultiplyPoint3x4(v.position),
                                  normalMatrix.MultiplyVector(v.normal).normalized(), v.uv, v.color * tint});
    // Writing i + 2 < size avoids the unsigned wrap that size - 2 would cause on an empty part,
    // and ignores an incomplete last triangle.
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        if (mirrored) std::swap(b, c);
        AddTriangle(a, b, c);
    }
    return *this;
}

MeshData& MeshData::Tint(Color tint) {
    for (Vertex& v : vertices) v.color = v.color * tint;
    return *this;
}

void MeshData::Bounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = Vector3::zero();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    min = max = vertices[0].position;
    for (const Vertex& v : vertices) {
        min = Vector3::Min(min, v.position);
        max = Vector3::Max(max, v.position);
    }
}

}  // namespace engine
