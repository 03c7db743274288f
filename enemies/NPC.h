// NPC: a friendly bystander on the track. When the crowd's pickup zone reaches it, it joins the
// crowd: it starts running, jumps into a free place of the formation, turns blue and becomes a
// crowd member on layer "Player". Its look changes with it: `joinedLook` (a uniform cap, say)
// is shown and `waitingLook` (the marker that says "pick me up") is hidden; both are optional.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace cuff {

class NPC : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> render;  // the renderer that takes the crowd's material
    engine::Ref<engine::Rigidbody> rig;        // own body, if any; taken at start
    engine::Ref<engine::Animator> ani;         // first animator on the bystander; taken at start
    bool isMove = false;                       // standing until it joins
    engine::Ref<engine::GameObject> joinedLook;
    engine::Ref<engine::GameObject> waitingLook;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<NPC>& t) {
        t.Field(CUFF_MEMBER(NPC, render))
            .Field(CUFF_MEMBER(NPC, isMove))
            .Field(CUFF_MEMBER(NPC, joinedLook))
            .Field(CUFF_MEMBER(NPC, waitingLook));
    }

protected:
    void Start() override;

private:
    void Join(engine::Transform& zone);
};

}  // namespace cuff
