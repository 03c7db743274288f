// NavMeshData: one baked navigation mesh (Recast builds it, Detour answers queries on it; the
// browser build, which has no Recast, bakes a walkable grid of the same cells instead).
//
// Input is a triangle soup in world space; the walkable top of it, shrunk by the agent radius and
// cleared where the agent does not fit under something, becomes polygons. One tile covers the
// whole input: a level is a narrow strip, well inside Detour's per-tile limits.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// Agent and voxel sizes, in metres and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float maxSlope = 45.0f;   // steeper triangles are not walkable
    float stepHeight = 0.4f;  // ledges an agent climbs
    float cellSize = 0.25f;   // horizontal voxel size
    float cellHeight = 0.05f;  // vertical voxel size: mesh heights lie up to one above the ground
};

struct NavMeshTriangles {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> indices;     // three per triangle
    // A triangle of a face whose outside is `outward`: its corners are stored in the order that
    // gives Recast's normal that direction, so top faces read as floors and bottoms as ceilings.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    // The twelve triangles of a box (eight corners: bit 0 picks +x, bit 1 +y, bit 2 +z).
    void AddBox(const Vector3 (&corners)[8]);
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Mesh edges lie the agent radius in from the ground's rim, rounded inward to whole cells.
struct NavMeshHit {
    Vector3 position;   // the point on the mesh
    float distance = 0;  // from the sampled point
    bool hit = false;
};

class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Null with a reason in *error when nothing walkable came out or Recast/Detour failed.
    // With a cache directory set, a mesh baked before from the same input and settings is read
    // back instead (a file named by a hash of both); a file that is unreadable, truncated, fails
    // its checksum or belongs to other input is ignored and baked over.
    static std::unique_ptr<NavMeshData> Build(const NavMeshTriangles& input, const NavMeshBuildSettings& settings,
                                              std::string* error);

    // Where baked meshes are kept between runs; empty (the default) bakes every time.
    static void SetCacheDirectory(const std::filesystem::path& directory);
    static const std::filesystem::path& CacheDirectory();
    // True when this mesh came from the cache rather than a bake.
    bool FromCache() const { return fromCache_; }

    // Nearest point of the mesh to `source` no further than maxDistance (a true distance: the
    // search box is cut down to a sphere). False, with hit left unset, when there is none.
    bool SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const;

    int PolygonCount() const { return polygons_; }

private:
    NavMeshData() = default;
    // Takes Detour's packed data (freed here whatever happens); null when Detour refuses it.
    static std::unique_ptr<NavMeshData> FromDetourData(unsigned char* data, int size, int polygons);
    struct Baked;  // the backend's mesh and query state
    std::unique_ptr<Baked> baked_;
    int polygons_ = 0;
    bool fromCache_ = false;
};

}  // namespace engine
