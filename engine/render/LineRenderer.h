// LineRenderer: a camera-facing ribbon through authored points, in world space or in the object's
// own space. Width and colour run from the start values at the first point to the end values at
// the last; widthMultiplier scales every width.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
public:
    std::vector<Vector3> positions;
    bool loop = false;  // joins the last point back to the first
    bool useWorldSpace = true;
    float widthMultiplier = 1.0f;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin) and shrinks from the end.
    void positionCount(int n);
    void SetPosition(int index, const Vector3& p);  // out of range: ignored
    Vector3 GetPosition(int index) const;           // out of range: zero
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    // The ribbon as drawn: world-space points (loop closed) with their widths and colours.
    std::vector<LinePoint> WorldPoints() const;

    void Draw(Renderer& renderer, const RenderView& view) override;
    static void Reflect(TypeBuilder<LineRenderer>& t);
};

}  // namespace engine
