// FXLineRendererCircle: a closed ring drawn by the line renderer on its own object, in the object's
// local x-z plane around its origin, starting at (radius, 0, 0) and running towards +z. Writing
// VertexCount, LineWitdh or Radius redraws at once. Adding the component adds a line renderer when
// the object has none.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class LineRenderer;
}

namespace cuff {

class FXLineRendererCircle : public engine::Component {
public:
    int VertexCount() const { return vertexCount; }
    void VertexCount(int v);  // below 0 counts as 0: no points
    float LineWitdh() const { return lineWidth; }
    void LineWitdh(float v);
    float Radius() const { return radius; }
    void Radius(float v);

    static void Reflect(engine::TypeBuilder<FXLineRendererCircle>& t) {
        t.Field(CUFF_MEMBER(FXLineRendererCircle, vertexCount)).Range(0, 10000)
            .Field(CUFF_MEMBER(FXLineRendererCircle, lineWidth))
            .Field(CUFF_MEMBER(FXLineRendererCircle, radius));
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::LineRenderer* Line();
    void UpdateLineRenderer();

    int vertexCount = 40;
    float lineWidth = 0.2f;
    float radius = 2;
    engine::Ref<engine::LineRenderer> lineRenderer;
};

}  // namespace cuff
