// NavGrid: rasterise, keep walkable tops with head room, erode by the agent radius, query.
#include "engine/navigation/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

struct Span {
    float bottom, top;  // a face's extent in the column (one height for a floor)
    bool walkable;
};

}  // namespace

bool NavGrid::Build(const NavMeshTriangles& in, const NavMeshBuildSettings& s, std::string* error) {
    if (in.indices.empty() || in.vertices.size() < 9) return Fail(error, "no ground to bake");
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.stepHeight < 0)
        return Fail(error, "cell sizes and agent height must be > 0, radius and step height >= 0");
    const size_t nv = in.vertices.size() / 3;
    for (int i : in.indices)
        if (i < 0 || size_t(i) >= nv) return Fail(error, "a triangle index is out of range");

    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    for (size_t i = 0; i < nv; ++i) {
        minX = std::min(minX, in.vertices[i * 3]);
        maxX = std::max(maxX, in.vertices[i * 3]);
        minZ = std::min(minZ, in.vertices[i * 3 + 2]);
        maxZ = std::max(maxZ, in.vertices[i * 3 + 2]);
    }
    cell_ = s.cellSize;
    originX_ = minX;
    originZ_ = minZ;
    width_ = std::max(1, int(std::ceil((maxX - minX) / cell_)));
    depth_ = std::max(1, int(std::ceil((maxZ - minZ) / cell_)));
    if (double(width_) * depth_ > 64.0e6) return Fail(error, "the ground is too large at this cell size");

    // Rasterise: a triangle leaves, in each column whose centre it covers, its height there; an
    // upright one (a wall) leaves its whole height in the columns its foot runs through.
    std::vector<std::vector<Span>> columns(size_t(width_) * depth_);
    const float cosSlope = std::cos(s.maxSlope * 3.14159265f / 180.0f);
    auto column = [&](int x, int z) -> std::vector<Span>& { return columns[size_t(Index(x, z))]; };
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const float* a = &in.vertices[size_t(in.indices[t]) * 3];
        const float* b = &in.vertices[size_t(in.indices[t + 1]) * 3];
        const float* c = &in.vertices[size_t(in.indices[t + 2]) * 3];
        // The right-handed normal, as the triangles are wound for (outward faces).
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(len > 0)) continue;
        bool walkable = n[1] / len > cosSlope;
        int x0 = std::max(0, int(std::floor((std::min({a[0], b[0], c[0]}) - originX_) / cell_)));
        int x1 = std::min(width_ - 1, int(std::floor((std::max({a[0], b[0], c[0]}) - originX_) / cell_)));
        int z0 = std::max(0, int(std::floor((std::min({a[2], b[2], c[2]}) - originZ_) / cell_)));
        int z1 = std::min(depth_ - 1, int(std::floor((std::max({a[2], b[2], c[2]}) - originZ_) / cell_)));
        float det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
        if (std::fabs(det) < 1e-6f * len) {
            // Seen from above the triangle is a line: walk along its edges, cell by cell.
            float lo = std::min({a[1], b[1], c[1]}), hi = std::max({a[1], b[1], c[1]});
            const float* corners[3] = {a, b, c};
            std::vector<int> marked;
            for (int e = 0; e < 3; ++e) {
                const float* p = corners[e];
                const float* q = corners[(e + 1) % 3];
                float length = std::hypot(q[0] - p[0], q[2] - p[2]);
                int steps = std::max(1, int(std::ceil(length / (cell_ * 0.25f))));
                for (int k = 0; k <= steps; ++k) {
                    float f = float(k) / float(steps);
                    int x = int(std::floor((p[0] + (q[0] - p[0]) * f - originX_) / cell_));
                    int z = int(std::floor((p[2] + (q[2] - p[2]) * f - originZ_) / cell_));
                    x = std::clamp(x, x0, x1);
                    z = std::clamp(z, z0, z1);
                    int i = Index(x, z);
                    if (std::find(marked.begin(), marked.end(), i) == marked.end()) marked.push_back(i);
                }
            }
            for (int i : marked) columns[size_t(i)].push_back({lo, hi, false});
            continue;
        }
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                float px = originX_ + (x + 0.5f) * cell_, pz = originZ_ + (z + 0.5f) * cell_;
                float l0 = ((b[2] - c[2]) * (px - c[0]) + (c[0] - b[0]) * (pz - c[2])) / det;
                float l1 = ((c[2] - a[2]) * (px - c[0]) + (a[0] - c[0]) * (pz - c[2])) / det;
                float l2 = 1 - l0 - l1;
                const float eps = -1e-5f;
                if (l0 < eps || l1 < eps || l2 < eps) continue;
                float h = l0 * a[1] + l1 * b[1] + l2 * c[1];
                column(x, z).push_back({h, h, walkable});
            }
    }

    // Overlapping spans become one, walkable when a walkable top lies within a step of its top
    // (Recast's rule); a walkable top needs head room up to the next span above.
    std::vector<Span> kept;  // floors: top height, walkable
    std::vector<uint32_t> start(columns.size() + 1, 0);
    std::vector<Span> merged;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto& col = columns[i];
        std::sort(col.begin(), col.end(), [](const Span& p, const Span& q) { return p.bottom < q.bottom; });
        merged.clear();
        for (const Span& sp : col) {
            if (!merged.empty() && sp.bottom <= merged.back().top + 1e-4f) {
                Span& m = merged.back();
                bool walkable = (sp.top >= m.top - s.stepHeight && sp.walkable) ||
                                (m.top >= sp.top - s.stepHeight && m.walkable);
                m.top = std::max(m.top, sp.top);
                m.walkable = walkable;
            } else {
                merged.push_back(sp);
            }
        }
        start[i] = uint32_t(kept.size());
        for (size_t k = 0; k < merged.size(); ++k) {
            if (!merged[k].walkable) continue;
            bool clear = k + 1 == merged.size() || merged[k + 1].bottom - merged[k].top >= s.agentHeight;
            // Faces, not solids, are what is rasterised (as Recast does): the ground under a box
            // that stands on it stays floor when the box is tall enough to stand inside.
            if (clear) kept.push_back({merged[k].top + s.cellHeight, merged[k].top + s.cellHeight, true});
        }
    }
    start[columns.size()] = uint32_t(kept.size());

    // Erosion: a walkable cell stays only when every cell within the agent radius (in whole
    // cells, rounded up) holds a floor within a step of it.
    const int r = int(std::ceil(s.agentRadius / cell_));
    auto hasFloorNear = [&](int x, int z, float h) {
        if (x < 0 || z < 0 || x >= width_ || z >= depth_) return false;
        int i = Index(x, z);
        for (uint32_t k = start[size_t(i)]; k < start[size_t(i) + 1]; ++k)
            if (std::fabs(kept[k].top - h) <= s.stepHeight) return true;
        return false;
    };
    start_.assign(columns.size() + 1, 0);
    surfaces_.clear();
    walkable_ = 0;
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x) {
            int i = Index(x, z);
            start_[size_t(i)] = uint32_t(surfaces_.size());
            for (uint32_t k = start[size_t(i)]; k < start[size_t(i) + 1]; ++k) {
                bool keep = true;
                for (int dz = -r; dz <= r && keep; ++dz)
                    for (int dx = -r; dx <= r && keep; ++dx)
                        if (dx * dx + dz * dz <= r * r && !hasFloorNear(x + dx, z + dz, kept[k].top))
                            keep = false;
                if (keep) {
                    surfaces_.push_back({kept[k].top, true});
                    ++walkable_;
                }
            }
        }
    start_[columns.size()] = uint32_t(surfaces_.size());
    if (walkable_ == 0) return Fail(error, "nothing walkable for an agent of this size");
    return true;
}

bool NavGrid::SamplePosition(const Vector3& source, float maxDistance, NavMeshHit& hit) const {
    if (walkable_ == 0 || !(maxDistance >= 0) || !std::isfinite(source.x) || !std::isfinite(source.y) ||
        !std::isfinite(source.z))
        return false;
    int x0 = std::max(0, int(std::floor((source.x - maxDistance - originX_) / cell_)));
    int x1 = std::min(width_ - 1, int(std::floor((source.x + maxDistance - originX_) / cell_)));
    int z0 = std::max(0, int(std::floor((source.z - maxDistance - originZ_) / cell_)));
    int z1 = std::min(depth_ - 1, int(std::floor((source.z + maxDistance - originZ_) / cell_)));
    float best = std::numeric_limits<float>::max();
    Vector3 bestPoint;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            int i = Index(x, z);
            for (uint32_t k = start_[size_t(i)]; k < start_[size_t(i) + 1]; ++k) {
                float cx0 = originX_ + x * cell_, cz0 = originZ_ + z * cell_;
                Vector3 p{std::clamp(source.x, cx0, cx0 + cell_), surfaces_[k].height,
                          std::clamp(source.z, cz0, cz0 + cell_)};
                float d = Vector3::Distance(p, source);
                if (d < best) {
                    best = d;
                    bestPoint = p;
                }
            }
        }
    if (best > maxDistance) return false;
    hit.position = bestPoint;
    hit.distance = best;
    hit.hit = true;
    return true;
}

}  // namespace engine
