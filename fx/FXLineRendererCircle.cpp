// FXLineRendererCircle: the ring's points.
#include "fx/FXLineRendererCircle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace cuff {

// Keeps a line renderer in step with the ring's settings: Awake makes sure there is one, OnEnable
// makes it a closed local-space line, and each setter stores its value and rebuilds the points
// through UpdateLineRenderer. Line() looks the renderer up on demand, so a setter does not depend
// on OnEnable having run.
void FXLineRendererCircle::Awake() {
    if (!GetComponent<LineRenderer>()) gameObject()->AddComponent<LineRenderer>();
}

void FXLineRendererCircle::OnEnable() {
    if (LineRenderer* line = Line()) {
        line->loop = true;
        line->useWorldSpace = false;
    }
    UpdateLineRenderer();
}

LineRenderer* FXLineRendererCircle::Line() {
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    return lineRenderer.get();
}

void FXLineRendererCircle::VertexCount(int v) {
    vertexCount = std::max(v, 0);
    UpdateLineRenderer();
}

void FXLineRendererCircle::LineWitdh(float v) {
    lineWidth = v;
    UpdateLineRenderer();
}

void FXLineRendererCircle::Radius(float v) {
    radius = v;
    UpdateLineRenderer();
}

void FXLineRendererCircle::UpdateLineRenderer() {
    LineRenderer* line = Line();
    if (!line) return;
    line->widthMultiplier = lineWidth;
    const int n = std::max(vertexCount, 0);
    line->positionCount(n);
    if (n == 0) return;
    // With 40 points the step is about 0.157 radians (9 degrees). The last point lies one step
    // short of the first, and the line's loop flag closes that gap.
    const float step = 6.2831855f / static_cast<float>(n);
    float angle = 0;  // accumulated step by step, as the ring has always been drawn
    for (int i = 0; i < line->positionCount(); ++i) {
        line->SetPosition(i, {radius * std::cos(angle), 0, radius * std::sin(angle)});
        angle += step;
    }
}

}  // namespace cuff
