// Recast pipeline (rasterise, filter, regions, contours, polygons, detail) and Detour queries.
#include "engine/navigation/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kVertsPerPoly = 6;

// Frees every Recast intermediate however the build ends.
struct RecastParts {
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

}  // namespace

struct NavMeshData::Baked {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~Baked() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshTriangles& in, const NavMeshBuildSettings& s,
                                                std::string* error) {
    auto fail = [error](const char* what) {
        Fail(error, what);
        return std::unique_ptr<NavMeshData>();
    };
    if (in.indices.empty() || in.vertices.size() < 9) return fail("no ground to bake");
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.stepHeight < 0)
        return fail("cell sizes and agent height must be > 0, radius and step height >= 0");

    const int nv = static_cast<int>(in.vertices.size() / 3);
    const int nt = static_cast<int>(in.indices.size() / 3);
    for (int i : in.indices)
        if (i < 0 || i >= nv) return fail("a triangle index is out of range");

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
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

    rcContext ctx(false);
    RecastParts p;
    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the height field");
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nv, in.indices.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nv, in.indices.data(), areas.data(), nt, *p.solid,
                              cfg.walkableClimb))
        return fail("could not rasterise the ground");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
        return fail("could not build the compact height field");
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
    if (p.poly->npolys == 0) return fail("nothing walkable for an agent of this size");
    p.detail = rcAllocPolyMeshDetail();
    if (!p.detail ||
        !rcBuildPolyMeshDetail(&ctx, *p.poly, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.detail))
        return fail("could not build the detail mesh");

    // Every walkable polygon is one area with one flag: "all areas" is the only filter asked for.
    for (int i = 0; i < p.poly->npolys; ++i) {
        if (p.poly->areas[i] == RC_WALKABLE_AREA) p.poly->areas[i] = 0;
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

    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->baked_ = std::make_unique<Baked>();
    Baked& b = *out->baked_;
    b.mesh = dtAllocNavMesh();
    if (!b.mesh) {
        dtFree(data);
        return fail("out of memory for the navigation mesh");
    }
    // The mesh owns the data from here (freed with it).
    if (dtStatusFailed(b.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("could not load the navigation mesh");
    }
    b.query = dtAllocNavMeshQuery();
    if (!b.query || dtStatusFailed(b.query->init(b.mesh, 256))) return fail("could not start queries");
    out->polygons_ = p.poly->npolys;
    return out;
}

bool NavMeshData::SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const {
    if (!(maxDistance >= 0) || !std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z))
        return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    const float centre[3] = {source.x, source.y, source.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(baked_->query->findNearestPoly(centre, extents, &filter, &ref, nearest)) || ref == 0) return false;
    // The nearest polygon in the box can still be further than maxDistance (a box corner).
    Vector3 point{nearest[0], nearest[1], nearest[2]};
    float d = Vector3::Distance(point, source);
    if (d > maxDistance) return false;
    hit.position = point;
    hit.distance = d;
    hit.hit = true;
    return true;
}

}  // namespace engine
