// MeshData: every closed primitive is watertight, wound outward and has unit normals that agree with
// its faces; assembling parts keeps those properties, even through a mirroring transform.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/MeshData.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Positions welded on a 1e-4 grid, so seams and hard edges count as shared.
using Key = std::tuple<long, long, long>;
Key Weld(const Vector3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Each directed edge of a closed, consistently wound surface appears once, its reverse once.
int OpenEdges(const MeshData& m) {
    std::map<std::pair<Key, Key>, int> directed;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            Key a = Weld(m.vertices[m.indices[i + e]].position),
                b = Weld(m.vertices[m.indices[i + (e + 1) % 3]].position);
            ++directed[{a, b}];
        }
    int open = 0;
    for (const auto& [edge, count] : directed) {
        auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1) ++open;
    }
    return open;
}

// Divergence theorem: positive and equal to the volume when every face points outward.
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]].position;
        const Vector3& b = m.vertices[m.indices[i + 1]].position;
        const Vector3& c = m.vertices[m.indices[i + 2]].position;
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return float(v);
}

// Normals of unit length that lean the same way as the face they belong to.
void ExpectNormalsAgree(const MeshData& m) {
    for (const Vertex& v : m.vertices) ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(face.magnitude(), 0.0f) << "degenerate triangle " << i / 3;
        for (const Vertex* v : {&a, &b, &c})
            ASSERT_GT(Vector3::Dot(face, v->normal), 0.0f) << "triangle " << i / 3;
    }
}

struct ClosedCase {
    const char* name;
    MeshData mesh;
    float volume;     // of the ideal shape
    float tolerance;  // tessellation loses a little
};

TEST(MeshData, ClosedPrimitivesAreWatertightOutwardAndUnitNormal) {
    const ClosedCase cases[] = {
        {"box", MeshData::Box(), 1.0f, 1e-5f},
        {"sphere", MeshData::Sphere(), 4.0f / 3.0f * kPi * 0.125f, 0.03f},
        {"capsule", MeshData::Capsule(), kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
        {"cylinder", MeshData::Cylinder(), kPi * 0.25f * 2.0f, 0.03f},
        {"cone", MeshData::Cone(), kPi * 0.25f / 3.0f, 0.03f},
        {"coarse sphere", MeshData::Sphere(3, 2), 0, 0},  // an octahedron-like minimum still closes
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenEdges(c.mesh), 0);
        float v = SignedVolume(c.mesh);
        EXPECT_GT(v, 0.0f);
        if (c.volume > 0) {
            EXPECT_NEAR(v / c.volume, 1.0f, c.tolerance);
        }
        ExpectNormalsAgree(c.mesh);
    }
}

TEST(MeshData, FlatPrimitivesFaceTheirDocumentedDirection) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vector3 facing;
        Vector3 extent;
    };
    const Case cases[] = {
        {"plane", MeshData::Plane(), Vector3::up(), {10, 0, 10}},
        {"quad", MeshData::Quad(), Vector3::back(), {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNormalsAgree(c.mesh);
        for (const Vertex& v : c.mesh.vertices) EXPECT_EQ(v.normal, c.facing);
        Vector3 lo, hi;
        c.mesh.Bounds(lo, hi);
        EXPECT_EQ(hi - lo, c.extent);
    }
}

TEST(MeshData, AppendedPartsStayClosedAndOutwardEvenWhenMirrored) {
    MeshData model;
    model.Append(MeshData::Box(), Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 30, 0), {2, 1, 1}),
                 Color::red());
    model.Append(MeshData::Sphere(),
                 Matrix4x4::TRS({0, 3, 0}, Quaternion::identity(), {-1, 1, 1}));  // mirrored
    EXPECT_EQ(OpenEdges(model), 0);
    // Parts do not overlap, so the volumes add up.
    EXPECT_NEAR(SignedVolume(model), 2.0f + SignedVolume(MeshData::Sphere()), 1e-3f);
    ExpectNormalsAgree(model);
    EXPECT_EQ(model.vertices.front().color, Color::red());
    EXPECT_EQ(model.vertices.back().color, Color::white());
    Vector3 lo, hi;
    model.Bounds(lo, hi);
    EXPECT_NEAR(hi.y, 3.5f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
