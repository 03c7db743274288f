// Recast pipeline (rasterise, filter, regions, contours, polygons, detail) and Detour queries.
#include "engine/navigation/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/TextSafety.h"

namespace engine {

namespace {

// Turns a triangle soup into a Detour navigation mesh and answers nearest-point queries on it.
// Build checks its input, then looks for a stored mesh under a hash of that input; on a miss it
// runs the Recast steps in order, packs the result and stores it. Both routes end in
// FromDetourData, which makes the mesh and query that SamplePosition uses. The cache directory is
// one setting shared by the whole process, so it has to be set before the first Build that should
// use it.
constexpr unsigned short kWalkFlag = 1;
// Detour's own upper limit for polygon corners; dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;

// Frees every Recast intermediate however the build ends.
struct RecastParts {
    // Each pointer starts null and Recast's free functions accept null, so a build may return
    // after any step.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

// The cache. Bump kBakeRevision whenever Build's pipeline or constants change what comes out:
// files baked by another revision then no longer match and are baked over.
constexpr uint32_t kBakeRevision = 1;
// Exactly eight characters with no terminator, so it is copied and compared by sizeof, never as a
// C string.
constexpr char kCacheMagic[8] = {'C', 'U', 'F', 'F', 'N', 'A', 'V', '1'};

std::filesystem::path& CacheDir() {
    static std::filesystem::path dir;
    return dir;
}

// Two independent 64-bit FNV-1a streams: a 128-bit key, so unrelated input never shares a file.
struct Hash128 {
    // Both streams read the same bytes; the constant added to b at every step keeps it from
    // following a.
    uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            a = (a ^ p[i]) * 0x100000001b3ull;
            b = (b ^ p[i]) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
        }
    }
    // Hashes the value's raw bytes, so use it only for types without padding, whose stray bytes
    // would change the key.
    template <class T>
    void AddValue(const T& v) { Add(&v, sizeof v); }
    bool operator==(const Hash128&) const = default;
};

// Everything that shapes the bake must go in here: a setting left out would let a mesh baked with
// its old value be read back as current.
Hash128 InputKey(const NavMeshTriangles& in, const NavMeshBuildSettings& s) {
    Hash128 h;
    h.AddValue(kBakeRevision);
    h.AddValue(int(DT_NAVMESH_VERSION));
    for (float v : {s.agentRadius, s.agentHeight, s.maxSlope, s.stepHeight, s.cellSize, s.cellHeight}) h.AddValue(v);
    // The counts mark where vertices end and indices begin; the hash sees one run of bytes and
    // could not tell otherwise.
    uint64_t counts[2] = {in.vertices.size(), in.indices.size()};
    h.Add(counts, sizeof counts);
    h.Add(in.vertices.data(), in.vertices.size() * sizeof(float));
    h.Add(in.indices.data(), in.indices.size() * sizeof(int));
    return h;
}

// The file: magic, the input key, the polygon count, the size and checksum of Detour's data,
// then the data itself.
struct CacheHeader {
    // Written and read as raw bytes. The fields fall on their natural alignment (8 + 16 + 8 + 16 =
    // 48 bytes), so there is no padding; a change of layout needs a new magic.
    char magic[8];
    uint64_t keyA, keyB;
    uint32_t polygons, dataSize;
    uint64_t dataHashA, dataHashB;
};

std::filesystem::path CacheFile(const Hash128& key) {
    char name[48];
    // Zero padding gives every name the same length: 32 hex digits and 8 characters of extension,
    // 41 bytes with the terminator.
    std::snprintf(name, sizeof name, "%016llx%016llx.navmesh", static_cast<unsigned long long>(key.a),
                  static_cast<unsigned long long>(key.b));
    return CacheDir() / name;
}

// Detour's data for `key` when the file holds exactly that, checksum and all; else empty.
std::vector<unsigned char> ReadCache(const Hash128& key, int& polygons) {
    // Regular files only: a FIFO left under a cache name would hold the load up for good.
    std::string file, problem;
    if (!ReadRegularFile(CacheFile(key), file, problem, sizeof(CacheHeader) + (64u << 20))) return {};
    CacheHeader h{};
    if (file.size() < sizeof h) return {};
    std::memcpy(&h, file.data(), sizeof h);
    // The key is compared again, so a file renamed to another key is refused. The exact size match
    // catches both truncated files and trailing bytes, and zero data is refused because an empty
    // result means a miss to Build.
    if (std::memcmp(h.magic, kCacheMagic, sizeof kCacheMagic) != 0 || h.keyA != key.a || h.keyB != key.b ||
        h.dataSize == 0 || h.dataSize > (64u << 20) || h.polygons == 0 ||
        file.size() != sizeof h + h.dataSize)
        return {};
    std::vector<unsigned char> data(file.begin() + sizeof h, file.end());
    Hash128 check;
    check.Add(data.data(), data.size());
    if (check.a != h.dataHashA || check.b != h.dataHashB) return {};
    polygons = int(h.polygons);
    return data;
}

// Written beside its final name and renamed over it, so a reader never sees half a file.
void WriteCache(const Hash128& key, const unsigned char* data, int size, int polygons) {
    // An error here is not tested: without the directory the stream below fails to open, and that
    // is reported.
    std::error_code ec;
    std::filesystem::create_directories(CacheDir(), ec);
    CacheHeader h{};
    std::memcpy(h.magic, kCacheMagic, sizeof kCacheMagic);
    h.keyA = key.a;
    h.keyB = key.b;
    h.polygons = uint32_t(polygons);
    h.dataSize = uint32_t(size);
    Hash128 check;
    check.Add(data, size_t(size));
    h.dataHashA = check.a;
    h.dataHashB = check.b;
    std::filesystem::path final = CacheFile(key);
    std::filesystem::path tmp = final;
    // The process id keeps two processes baking the same input from writing into one temporary
    // file.
    tmp += ".tmp" + std::to_string(getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(&h), sizeof h);
        f.write(reinterpret_cast<const char*>(data), size);
        // Stream errors stick, so this one test covers a failed open, either write and the flush.
        if (!f.flush()) {
            f.close();
            std::filesystem::remove(tmp, ec);
            Log::Warning("navigation: cannot write the mesh cache " + final.string());
            return;
        }
    }
    // The block above has closed the file by now. A failure only costs the cache entry: Build
    // still returns its mesh.
    std::filesystem::rename(tmp, final, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        Log::Warning("navigation: cannot write the mesh cache " + final.string());
    }
}

}  // namespace

void NavMeshData::SetCacheDirectory(const std::filesystem::path& directory) { CacheDir() = directory; }
const std::filesystem::path& NavMeshData::CacheDirectory() { return CacheDir(); }

struct NavMeshData::Baked {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // The query holds a pointer to the mesh, so it goes first.
    ~Baked() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Defaulted here rather than in the header because unique_ptr needs the complete Baked to delete
// it.
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshTriangles& in, const NavMeshBuildSettings& s,
                                                std::string* error) {
    auto fail = [error](const char* what) {
        Fail(error, what);
        return std::unique_ptr<NavMeshData>();
    };
    // Nine floats are three vertices, the least that can form a triangle.
    if (in.indices.empty() || in.vertices.size() < 9) return fail("no ground to bake");
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.stepHeight < 0)
        return fail("cell sizes and agent height must be > 0, radius and step height >= 0");

    const int nv = static_cast<int>(in.vertices.size() / 3);
    const int nt = static_cast<int>(in.indices.size() / 3);
    // Recast looks vertices up by these indices without checking them.
    for (int i : in.indices)
        if (i < 0 || i >= nv) return fail("a triangle index is out of range");

    const bool cached = !CacheDir().empty();
    Hash128 key;
    if (cached) {
        key = InputKey(in, s);
        int polygons = 0;
        std::vector<unsigned char> stored = ReadCache(key, polygons);
        if (!stored.empty()) {
            // The mesh will release this block with dtFree, so it must come from dtAlloc; the
            // vector's own memory cannot be handed over.
            auto* data = static_cast<unsigned char*>(dtAlloc(int(stored.size()), DT_ALLOC_PERM));
            if (data) {
                std::memcpy(data, stored.data(), stored.size());
                // Detour checks its own header too; anything it refuses is baked afresh below.
                if (auto out = FromDetourData(data, int(stored.size()), polygons)) {
                    out->fromCache_ = true;
                    return out;
                }
            }
        }
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than asked. With the defaults, height is 1.8 / 0.05 = 36 voxels, climb 0.4 / 0.05
    // = 8, and radius 0.3 / 0.25 = 1.2 becomes 2 cells, or 0.5 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: at a cell size of 0.25, isolated regions under 64 cells (4 square
    // metres) are dropped, and those under 400 (25 square metres) are merged into neighbours where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(in.vertices.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Polygon vertices are 16-bit voxel coordinates.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 65000 || cfg.height > 65000)
        return fail("the ground is too large for one tile at this cell size");

    // False turns off Recast's logging and timers; failures are told through *error alone.
    rcContext ctx(false);
    RecastParts p;
    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the height field");
    // Zero is Recast's unwalkable area, and the call below marks only triangles within the slope.
    // Steep ones are still rasterised, so they block the space they fill.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nv, in.indices.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nv, in.indices.data(), areas.data(), nt, *p.solid,
                              cfg.walkableClimb))
        return fail("could not rasterise the ground");
    // This filter makes low obstacles walkable again, so it must run before the ledge filter,
    // whose result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
        return fail("could not build the compact height field");
    // Erosion has to precede the regions, which are built from whatever area is still walkable.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return fail("could not erode by the agent radius");
    // Monotone partitioning: a level is long open strips, where it gives the same polygons as the
    // watershed at half the bake time, with no distance field.
    if (!rcBuildRegionsMonotone(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build regions");
    p.contours = rcAllocContourSet();
    if (!p.contours || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours))
        return fail("could not build contours");
    p.poly = rcAllocPolyMesh();
    if (!p.poly || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly))
        return fail("could not build polygons");
    // Ground that was wholly filtered or eroded away gets this far without an error and shows up
    // as zero polygons.
    if (p.poly->npolys == 0) return fail("nothing walkable for an agent of this size");
    p.detail = rcAllocPolyMeshDetail();
    if (!p.detail ||
        !rcBuildPolyMeshDetail(&ctx, *p.poly, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.detail))
        return fail("could not build the detail mesh");

    // Every walkable polygon is one area with one flag: "all areas" is the only filter asked for.
    for (int i = 0; i < p.poly->npolys; ++i) {
        if (p.poly->areas[i] == RC_WALKABLE_AREA) p.poly->areas[i] = 0;
        // Detour's filter skips a polygon with no flag in common with its include mask, so one
        // left at zero could never be found.
        p.poly->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = p.poly->verts;
    params.vertCount = p.poly->nverts;
    params.polys = p.poly->polys;
    params.polyAreas = p.poly->areas;
    params.polyFlags = p.poly->flags;
    params.polyCount = p.poly->npolys;
    params.nvp = p.poly->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    // These three are in world units, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    rcVcopy(params.bmin, p.poly->bmin);
    rcVcopy(params.bmax, p.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("could not pack the navigation mesh");
    // Must come before FromDetourData, which takes the block over, writes links into it and frees
    // it on failure.
    if (cached) WriteCache(key, data, dataSize, p.poly->npolys);
    std::unique_ptr<NavMeshData> out = FromDetourData(data, dataSize, p.poly->npolys);
    if (!out) return fail("could not load the navigation mesh");
    return out;
}

std::unique_ptr<NavMeshData> NavMeshData::FromDetourData(unsigned char* data, int size, int polygons) {
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->baked_ = std::make_unique<Baked>();
    Baked& b = *out->baked_;
    b.mesh = dtAllocNavMesh();
    // The mesh owns the data once init succeeds (freed with it).
    if (!b.mesh || dtStatusFailed(b.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    b.query = dtAllocNavMeshQuery();
    // The mesh already owns the data here, so destroying out frees both; a dtFree as above would
    // free it twice.
    if (!b.query || dtStatusFailed(b.query->init(b.mesh, 256))) return nullptr;
    out->polygons_ = polygons;
    return out;
}

bool NavMeshData::SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const {
    // The negated test also refuses a NaN distance.
    if (!(maxDistance >= 0) || !std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z))
        return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    const float centre[3] = {source.x, source.y, source.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // An empty box is a success with ref 0, and nearest is then not filled in, so ref is tested
    // before it is read.
    if (dtStatusFailed(baked_->query->findNearestPoly(centre, extents, &filter, &ref, nearest)) || ref == 0) return false;
    // The nearest polygon in the box can still be further than maxDistance (a box corner).
    Vector3 point{nearest[0], nearest[1], nearest[2]};
    // With maxDistance 1, a point at offset (1, 1, 1) is inside the box but about 1.73 away, so it
    // is refused.
    float d = Vector3::Distance(point, source);
    if (d > maxDistance) return false;
    hit.position = point;
    hit.distance = d;
    hit.hit = true;
    return true;
}

}  // namespace engine
