// Explosive: one hit per explosive, on the crowd that touches it first.
#include "enemies/Boom.h"

#include "crowd/PlayersMove.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "track/ArrestAndRopeCon.h"

using namespace engine;

namespace cuff {

void Boom::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || go->layer() != LayerMask::NameToLayer("Player") || !isFirst) return;
    PlayersMove* crowd = go->GetComponentInParent<PlayersMove>();
    // Once the finale owns the crowd (controller off or ended) the chase is over: an explosive left
    // on the last stretch must not strip prisoners that are already lined up for their cages.
    if (crowd && (!crowd->enabled() || crowd->isEnd)) return;
    isFirst = false;
    if (crowd) crowd->Hp(crowd->Hp() - 1);
    if (auto* finale = go->GetComponentInParent<ArrestAndRopeCon>()) finale->RemoveEnemy(kPrisonersLost);
    if (auto* body = go->GetComponentInParent<Rigidbody>()) body->velocity(body->velocity() / kSlowDown);
    if (fx_boom)
        Instantiate(fx_boom.get(), transform().position() + Vector3::up(), Quaternion::Euler(90, 0, 0));
    world().Destroy(gameObject());
}

}  // namespace cuff
