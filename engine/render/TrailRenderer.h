// TrailRenderer: a ribbon left behind a moving object. A point is laid down whenever the object has
// moved minVertexDistance from the last one and lives `time` seconds of scaled time; the newest
// end (at the object) has the start width and colour, the oldest the end ones. Enabling starts a
// fresh trail, so a trail switched off for a while never joins up across the gap.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderable.h"

namespace engine {

class TrailRenderer : public Renderable {
public:
    float time = 5.0f;
    float startWidth = 0.5f, endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.1f;
    bool emitting = true;  // off: no new points; the old ones still age out

    void Clear() { points_.clear(); }
    // Laid-down points, oldest first (the live head at the object is not one of them).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    // The ribbon as drawn, oldest first, ending at the object while emitting.
    std::vector<LinePoint> WorldPoints() const;

    void Draw(Renderer& renderer, const RenderView& view) override;
    static void Reflect(TypeBuilder<TrailRenderer>& t);

protected:
    void OnRenderableEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        float born;
    };
    std::vector<Point> points_;
    float clock_ = 0;
};

}  // namespace engine
