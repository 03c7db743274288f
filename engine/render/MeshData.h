// MeshData: CPU-side triangle meshes — the procedural primitives and a builder that assembles compound
// models (a character, a cage) from transformed, tinted parts before one upload.
// Triangles wind clockwise seen from the front, so (b - a) x (c - a) points out of the surface in our
// left-handed space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color = Color::white();  // multiplied with the material colour
};

class MeshData {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    // Sizes follow the usual engine primitives: box 1 m cube; sphere 1 m across; capsule and cylinder
    // 0.5 m radius, 2 m tall; cone 0.5 m base radius, 1 m tall (apex up); plane 10 x 10 m on XZ
    // facing +y; quad 1 x 1 m on XY facing -z (towards a camera looking down +z). All centred.
    static MeshData Box();
    static MeshData Sphere(int segments = 24, int rings = 16);
    static MeshData Capsule(int segments = 24, int capRings = 8);
    static MeshData Cylinder(int segments = 24);
    static MeshData Cone(int segments = 24);
    static MeshData Plane(int subdivisions = 10);
    static MeshData Quad();
    static MeshData Create(PrimitiveType type);

    uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv = {}, Color color = Color::white());
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends a copy of part moved by transform (normals follow, inverse-transpose), colours tinted.
    MeshData& Append(const MeshData& part, const Matrix4x4& transform, Color tint = Color::white());
    // Multiplies every vertex colour (for one-colour parts of a compound model).
    MeshData& Tint(Color tint);

    size_t TriangleCount() const { return indices.size() / 3; }
    // Axis-aligned bounds; both zero for an empty mesh.
    void Bounds(Vector3& min, Vector3& max) const;

private:
    // A surface of revolution around +y from a profile of (radius, y, normal radius, normal y).
    struct ProfilePoint {
        float radius, y, normalRadius, normalY;
    };
    void AddLathe(const std::vector<ProfilePoint>& profile, int segments);
    void AddDisc(float y, float radius, bool facingUp, int segments);
};

}  // namespace engine
