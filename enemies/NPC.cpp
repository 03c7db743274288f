// Friendly bystander: joins the crowd on contact with its pickup zone.
#include "enemies/NPC.h"

#include "crowd/PlayersGroupPoint.h"
#include "crowd/PlayersMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "ui/UIGame.h"

using namespace engine;

namespace cuff {

void NPC::Start() {
    rig = GetComponent<Rigidbody>();
    ani = gameObject()->GetComponentInChildren<Animator>();
    isMove = false;
}

void NPC::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer() != LayerMask::NameToLayer("PlayerTriggerArea")) return;
    Join(other.transform());
}

void NPC::Join(Transform& zone) {
    isMove = true;
    if (Animator* a = ani.get()) a->SetTrigger("isStart");
    transform().SetParent(&zone, true);
    // Each place is handed out once, so bystanders joining in the same step never share one.
    if (PlayersGroupPoint* group = PlayersGroupPoint::instance.get())
        transform().localPosition(group->GetPoint());
    if (MeshRenderer* r = render.get())
        if (auto* blue = Resources::Load<Material>("PlayerBlue")) r->sharedMaterial(blue);
    if (GameObject* look = joinedLook.get()) look->SetActive(true);
    if (GameObject* look = waitingLook.get()) look->SetActive(false);
    if (PlayersMove* crowd = PlayersMove::instance.get()) crowd->AddPlayer(&transform());
    gameObject()->layer(LayerMask::NameToLayer("Player"));
    // "+ 1" over the newcomer's head, running along with it.
    UIGame::ShowPoints(1, transform().position() + Vector3{0, 2.4f, 0}, &transform());
}

}  // namespace cuff
