// Net simulation: Verlet steps, then passes over the row and column links; tied knots are reset to
// the object's frame every step.
#include "engine/render/RopeNet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/DistanceLink.h"

namespace engine {

// Simulates a grid of knots kept row by row in points_, with previous_ holding the positions one
// step earlier, so that the difference between the two acts as velocity. FixedUpdate runs
// Simulate, which moves the free knots, puts the tied ones back at RestPosition and then relaxes
// the links. PushOutSphere shifts knots in the same points_, and Draw reads them. IsPinned is
// asked during integration, link relaxing and sphere pushes alike, so all three agree on which
// knots are tied.
bool RopeNet::IsPinned(int c, int r) const {
    const bool edgeC = c == 0 || c == columns - 1, edgeR = r == 0 || r == rows - 1;
    return pinEdges ? (edgeC || edgeR) : (edgeC && edgeR);
}

// Centres the grid on the object: with 9 columns and spacing 0.4, column 0 lies at local x -1.6,
// column 4 at 0 and column 8 at 1.6. The transform is read on every call, so tied knots follow a
// moving object.
Vector3 RopeNet::RestPosition(int c, int r) const {
    const float x = (c - (columns - 1) * 0.5f) * spacing, z = (r - (rows - 1) * 0.5f) * spacing;
    return transform().TransformPoint({x, 0, z});
}

void RopeNet::ResetNet() {
    columns = std::max(columns, 2);
    rows = std::max(rows, 2);
    points_.resize(size_t(columns) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) points_[Index(c, r)] = RestPosition(c, r);
    // Equal arrays mean zero velocity, so the net starts at rest.
    previous_ = points_;
}

void RopeNet::OnRenderableEnable() { ResetNet(); }

void RopeNet::FixedUpdate() { Simulate(Time::fixedDeltaTime()); }

void RopeNet::Simulate(float dt) {
    if (points_.size() != size_t(std::max(columns, 2)) * std::max(rows, 2)) ResetNet();
    const Vector3 g = world().gravity() * gravityScale * (dt * dt);
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int i = Index(c, r);
            if (IsPinned(c, r)) {
                points_[i] = previous_[i] = RestPosition(c, r);
                continue;
            }
            Vector3 p = points_[i];
            points_[i] = p + (p - previous_[i]) * keep + g;
            previous_[i] = p;
        }
    const float rest = spacing;
    auto link = [&](int ca, int ra, int cb, int rb) {
        render_internal::RelaxLink(points_[Index(ca, ra)], points_[Index(cb, rb)], rest, !IsPinned(ca, ra),
                                   !IsPinned(cb, rb));
    };
    // Neighbouring links share knots, so relaxing one disturbs another; repeated passes spread the
    // correction. One pass runs even when iterations is 0.
    for (int it = 0; it < std::max(iterations, 1); ++it) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) link(c, r, c + 1, r);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r + 1 < rows; ++r) link(c, r, c, r + 1);
    }
}

Vector3 RopeNet::PushOutSphere(const Vector3& centre, float radius, float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    Vector3 sum{};
    float deepest = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (IsPinned(c, r) || points_.empty()) continue;
            Vector3& k = points_[Index(c, r)];
            Vector3 d = k - centre;
            float dist = d.magnitude();
            if (dist >= radius) continue;
            // A knot at the very centre goes down, the way a falling body presses it.
            Vector3 n = dist > 1e-5f ? d / dist : Vector3(0, -1, 0);
            float depth = radius - dist;
            // Only points_ changes, not previous_, so the next Simulate also sees the push as
            // velocity. With radius 1, share 0.5 and one knot 0.6 from the centre, depth is 0.4:
            // the knot moves 0.2 and the returned vector is 0.2 long, pointing the opposite way.
            k += n * (depth * share);
            sum -= n * depth;
            deepest = std::max(deepest, depth);
        }
    float len = sum.magnitude();
    // Reached when no free knot was inside, or when opposing pushes cancel and leave no direction
    // to normalise.
    if (len < 1e-6f) return {};
    return sum / len * (deepest * (1.0f - share));
}

void RopeNet::Draw(Renderer& renderer, const RenderView&) {
    if (points_.empty()) return;
    for (int r = 0; r < rows; ++r) {
        line_.clear();
        for (int c = 0; c < columns; ++c) line_.push_back(points_[Index(c, r)]);
        renderer.DrawLines(std::span<const Vector3>(line_), width, color);
    }
    for (int c = 0; c < columns; ++c) {
        line_.clear();
        for (int r = 0; r < rows; ++r) line_.push_back(points_[Index(c, r)]);
        renderer.DrawLines(std::span<const Vector3>(line_), width, color);
    }
}

void RopeNet::Reflect(TypeBuilder<RopeNet>& t) {
    t.Field(CUFF_MEMBER(RopeNet, columns))
        .Field(CUFF_MEMBER(RopeNet, rows))
        .Field(CUFF_MEMBER(RopeNet, spacing))
        .Field(CUFF_MEMBER(RopeNet, pinEdges))
        .Field(CUFF_MEMBER(RopeNet, width))
        .Field(CUFF_MEMBER(RopeNet, color))
        .Field(CUFF_MEMBER(RopeNet, gravityScale))
        .Field(CUFF_MEMBER(RopeNet, damping))
        .Field(CUFF_MEMBER(RopeNet, iterations))
        .Method(CUFF_MEMBER(RopeNet, ResetNet));
}

}  // namespace engine
