// Member marker: picks up its body and animator each time it is enabled.
#include "crowd/Player.h"

#include "crowd/PlayersMove.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/GameManager.h"

using namespace engine;

namespace cuff {

void Player::OnEnable() {
    rig = GetComponent<Rigidbody>();
    if (auto* a = gameObject()->GetComponentInChildren<Animator>()) {
        ani = a;
        a->SetBool("isMove", true);
        // With no crowd controller yet, the member counts as grounded.
        a->SetBool("isOnGround", PlayersMove::instance ? PlayersMove::instance->isOnGroud : true);
    }
    fx_player = Resources::LoadTemplate("fx_player");
    if (GameManager* gm = GameManager::instance.get()) {
        // The listener holds a Ref and tests it, so the event can outlive this member.
        Ref<Player> self = this;
        gm->Succeed.AddListener([self] {
            if (self) self->GameSuccess();
        });
    }
    // The upper bound is exclusive, as GetPoint relies on when it indexes points, so this gives 2,
    // 3 or 4.
    index_attackBoss = Random::Range(2, 5);
}

}  // namespace cuff
