// ScoreGrid: one cell of the row at the end of the track. Shows the "not yet crossed" look until the
// crowd enters it; then it takes a prisoner into its cage (the last grid takes all of them).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

namespace cuff {

class ScoreGrid : public engine::Component {
public:
    bool isEnd = false;                           // the last grid of the row
    engine::Ref<engine::Transform> LongZiPos;     // the cage; its child 1 is the door
    engine::Ref<engine::MeshRenderer> mesh;       // the grid's visible surface
    engine::Ref<engine::Material> startMaterial;  // the surface's own material, kept at creation

    static constexpr const char* kUncrossedMaterial = "EndGridMat";

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<ScoreGrid>& t);

protected:
    void Awake() override;
};

}  // namespace cuff
