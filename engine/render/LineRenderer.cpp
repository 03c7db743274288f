// Line renderer points and drawing.
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Renderer.h"

namespace engine {

void LineRenderer::positionCount(int n) {
    if (n < 0) n = 0;
    // Growing repeats the last point, so added segments have no length until SetPosition() moves
    // them: two points grown to four become p0, p1, p1, p1. An empty line grows with zeros.
    Vector3 fill = positions.empty() ? Vector3::zero() : positions.back();
    positions.resize(static_cast<size_t>(n), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[index] : Vector3::zero();
}

// Gives an empty list below two points, even with loop set; Draw() then submits nothing.
std::vector<LinePoint> LineRenderer::WorldPoints() const {
    std::vector<LinePoint> out;
    const int n = positionCount();
    if (n < 2) return out;
    const Matrix4x4* m = useWorldSpace ? nullptr : &transform().localToWorldMatrix();
    // A loop visits its first point again to close. With n = 3, total is 4, i % n runs 0, 1, 2, 0
    // and t runs 0, 1/3, 2/3, 1.
    const int total = loop ? n + 1 : n;
    out.reserve(total);
    for (int i = 0; i < total; ++i) {
        const Vector3& p = positions[i % n];
        // total is at least 2 here, so the divisor is never zero. t follows the point's index, not
        // the distance along the line, so unevenly spaced points stretch the width and colour
        // blend unevenly.
        float t = static_cast<float>(i) / (total - 1);
        out.push_back({m ? m->MultiplyPoint3x4(p) : p, Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier,
                       Color::Lerp(startColor, endColor, t)});
    }
    return out;
}

void LineRenderer::Draw(Renderer& renderer, const RenderView&) {
    std::vector<LinePoint> points = WorldPoints();
    if (points.size() >= 2) renderer.DrawLines(std::span<const LinePoint>(points));
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field(CUFF_MEMBER(LineRenderer, positions))
        .Field(CUFF_MEMBER(LineRenderer, loop))
        .Field(CUFF_MEMBER(LineRenderer, useWorldSpace))
        .Field(CUFF_MEMBER(LineRenderer, widthMultiplier))
        .Field(CUFF_MEMBER(LineRenderer, startWidth))
        .Field(CUFF_MEMBER(LineRenderer, endWidth))
        .Field(CUFF_MEMBER(LineRenderer, startColor))
        .Field(CUFF_MEMBER(LineRenderer, endColor));
}

}  // namespace engine
