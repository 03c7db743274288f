// Score grid: the uncrossed look, and a cage delivery when the crowd's root enters.
#include "track/ScoreGrid.h"

#include "engine/core/Layers.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "track/ArrestAndRopeCon.h"

using namespace engine;

namespace cuff {

void ScoreGrid::Awake() {
    MeshRenderer* r = mesh.get();
    if (!r) return;
    startMaterial = r->material;
    if (Material* m = Resources::Load<Material>(kUncrossedMaterial)) r->material = m;
}

void ScoreGrid::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer() != LayerMask::NameToLayer("Player")) return;
    if (MeshRenderer* r = mesh.get()) r->material = startMaterial;
    // Members' colliders carry no finale controller; only the crowd's root delivers.
    auto* con = other.gameObject()->GetComponent<ArrestAndRopeCon>();
    if (!con) return;
    if (isEnd)
        con->EnemyToLongZiAll(LongZiPos.get());
    else
        con->EnemyToLongZi(LongZiPos.get());
}

void ScoreGrid::Reflect(TypeBuilder<ScoreGrid>& t) {
    t.Field(CUFF_MEMBER(ScoreGrid, isEnd))
        .Field(CUFF_MEMBER(ScoreGrid, LongZiPos))
        .Field(CUFF_MEMBER(ScoreGrid, mesh));
}

}  // namespace cuff
