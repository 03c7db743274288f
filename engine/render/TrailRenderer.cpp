// Trail points: laid down by distance, dropped by age.
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

// Keeps a list of past positions stamped with a private clock and turns it into a tapering,
// colour-fading line. LateUpdate ages the list and may extend it; Draw takes the styled points
// from WorldPoints and hands them to the renderer. Ages are clock_ minus a point's birth value, so
// enabling resets the list and the clock together.
Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[index].position : Vector3::zero();
}

void TrailRenderer::OnRenderableEnable() {
    points_.clear();
    clock_ = 0;
}

void TrailRenderer::LateUpdate() {
    clock_ += Time::deltaTime();
    // A point older than `time` is gone (exactly `time` old still shows).
    auto dead =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return clock_ - p.born <= time; });
    // Points are appended with a growing clock, so the list is sorted by age and the first
    // survivor ends the dead run.
    points_.erase(points_.begin(), dead);
    if (!emitting) return;
    Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, clock_});
}

std::vector<LinePoint> TrailRenderer::WorldPoints() const {
    std::vector<LinePoint> out;
    out.reserve(points_.size() + 1);
    auto add = [&](const Vector3& p, float age) {
        // With `time` 5, a point aged 2.5 gets t = 0.5 and, at the default widths, 0.25. A `time`
        // of zero or less skips the division and uses the end style.
        float t = time > 0 ? Mathf::Clamp01(age / time) : 1.0f;
        out.push_back({p, Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier,
                       Color::Lerp(startColor, endColor, t)});
    };
    for (const Point& p : points_) add(p.position, clock_ - p.born);
    if (emitting) {
        Vector3 here = transform().position();
        // An object resting exactly on the newest point adds no head, which would make a
        // zero-length segment.
        if (points_.empty() || !(points_.back().position == here)) add(here, 0);
    }
    if (out.size() < 2) out.clear();
    return out;
}

void TrailRenderer::Draw(Renderer& renderer, const RenderView&) {
    std::vector<LinePoint> points = WorldPoints();
    if (points.size() >= 2) renderer.DrawLines(std::span<const LinePoint>(points));
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field(CUFF_MEMBER(TrailRenderer, time))
        .Field(CUFF_MEMBER(TrailRenderer, startWidth))
        .Field(CUFF_MEMBER(TrailRenderer, endWidth))
        .Field(CUFF_MEMBER(TrailRenderer, widthMultiplier))
        .Field(CUFF_MEMBER(TrailRenderer, startColor))
        .Field(CUFF_MEMBER(TrailRenderer, endColor))
        .Field(CUFF_MEMBER(TrailRenderer, minVertexDistance))
        .Field(CUFF_MEMBER(TrailRenderer, emitting))
        .Method(CUFF_MEMBER(TrailRenderer, Clear));
}

}  // namespace engine
