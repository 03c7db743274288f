// NpcEnemy: a hostile bystander on the track. A crowd member that touches it is destroyed along
// with it, and it leaves its effect where it stood. The crowd's root is spared: losing it would
// end the game.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace cuff {

class NpcEnemy : public engine::Component {
public:
    bool isFirst = false;
    engine::Ref<engine::Animator> ani;         // first animator on the bystander; taken at start
    engine::Ref<engine::GameObject> fx_enemy;  // spawned where it is destroyed

    // The limp copy of a taken member: thrown sideways and up (m/s) with this share of the crowd's
    // speed, and removed after its time.
    static constexpr float kThrowSideSpeed = 4.5f, kThrowUpSpeed = 6.0f, kThrowKeepSpeed = 1.05f;
    static constexpr float kThrownLifetime = 2.5f;

    static void Reflect(engine::TypeBuilder<NpcEnemy>& t) {
        t.Field(CUFF_MEMBER(NpcEnemy, isFirst)).Field(CUFF_MEMBER(NpcEnemy, fx_enemy));
    }

protected:
    // Overridable, so a specialised hostile bystander can replace the start and the contact.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cuff
