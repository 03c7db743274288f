// The bake's input: box faces as triangles wound so that their normals point outward.
#include "engine/navigation/NavMeshData.h"

namespace engine {

void NavMeshTriangles::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    // Recast's normal is the right-handed cross product (b - a) x (c - a), whatever our frame.
    Vector3 e0 = b - a, e1 = c - a;
    Vector3 n{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
    bool flip = n.x * outward.x + n.y * outward.y + n.z * outward.z < 0;
    int base = static_cast<int>(vertices.size() / 3);
    for (const Vector3* v : {&a, flip ? &c : &b, flip ? &b : &c}) {
        vertices.push_back(v->x);
        vertices.push_back(v->y);
        vertices.push_back(v->z);
    }
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
}

void NavMeshTriangles::AddBox(const Vector3 (&k)[8]) {
    Vector3 centre;
    for (const Vector3& v : k) centre += v * 0.125f;
    // Each face by its four corners in cyclic order; outward is from the centre to the face.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        Vector3 mid = (k[f[0]] + k[f[1]] + k[f[2]] + k[f[3]]) * 0.25f;
        Vector3 out = mid - centre;
        AddTriangle(k[f[0]], k[f[1]], k[f[2]], out);
        AddTriangle(k[f[0]], k[f[2]], k[f[3]], out);
    }
}

}  // namespace engine
