// Finale controller: pose history, trailing prisoners, the move to the end, the arrest show over the
// score grids and the closing shot.
#include "track/ArrestAndRopeCon.h"

#include <algorithm>

#include "crowd/PlayersMove.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tweening/TransformTweens.h"
#include "engine/tweening/TweenSystem.h"
#include "fx/FXRagdoll.h"
#include "game/GameManager.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

using namespace engine;

namespace cuff {

// Until isEnd is set, each physics step records the crowd's pose and places the prisoners from
// that history. A nearly full progress bar then starts the finale: the crowd is tweened to the end
// position, where GameOverShow switches on a walk driven by Update. During the walk the score
// grids take prisoners out of enemies, and the empty list is what triggers ClosingShot. The flags
// isFirst and isFirst_Show let each stage start once.
Ref<ArrestAndRopeCon> ArrestAndRopeCon::instance;

namespace {

Animator* AnimatorOf(Transform* t) {
    return t ? t->gameObject()->GetComponentInChildren<Animator>() : nullptr;
}

void ActivateCamera(VirtualCamera* cam) {
    if (!cam) return;
    cam->enabled(true);
    cam->gameObject()->SetActive(true);
}

}  // namespace

void ArrestAndRopeCon::Awake() { instance = this; }

void ArrestAndRopeCon::AddEnemy(Transform* tras) {
    if (!tras) return;
    // An enemy reported twice would hold two places in the column.
    for (const auto& e : enemies)
        if (e.get() == tras) return;
    enemies.emplace_back(tras);
}

// Copies the tail before shrinking the list. With five prisoners and Num 2, keep is 3 and entries
// 3 and 4 are dropped; a negative Num counts as 0 and drops none. Dropped entries count in
// released even without a ragdoll.
void ArrestAndRopeCon::RemoveEnemy(int Num) {
    size_t before = enemies.size();
    const size_t keep = Num < static_cast<int>(enemies.size()) ? enemies.size() - std::max(Num, 0) : 0;
    std::vector<Ref<Transform>> dropped(enemies.begin() + static_cast<std::ptrdiff_t>(keep), enemies.end());
    enemies.resize(keep);
    released += static_cast<int>(before - enemies.size());
    const Rigidbody* body = GetComponent<Rigidbody>();
    const Vector3 crowdVelocity = body ? body->velocity() : Vector3::zero();
    for (size_t i = 0; i < dropped.size(); ++i) {
        Transform* prisoner = dropped[i].get();
        FXRagdoll* ragdoll = prisoner ? prisoner->gameObject()->GetComponent<FXRagdoll>() : nullptr;
        if (!ragdoll) continue;
        // Alternate sides, the last in the column to the left.
        const float side = (dropped.size() - 1 - i) % 2 == 0 ? -1.0f : 1.0f;
        ragdoll->LayerName(FXRagdoll::kLooseLayer);
        ragdoll->EnableRagdoll(true);
        ragdoll->Launch({side * kDropSideSpeed, kDropUpSpeed, crowdVelocity.z * kDropKeepSpeed},
                        {3.0f, side * 2.0f, -side * 4.0f});
    }
}

void ArrestAndRopeCon::FixedUpdate() {
    if (isEnd) return;
    Record(Time::fixedDeltaTime());
    Trail();
}

void ArrestAndRopeCon::Record(float dt) {
    timer_disTime += dt;
    PlayersMove* pm = PlayersMove::instance.get();
    bool onGround = pm ? pm->isOnGroud : true;
    float aniSpeed = 1;
    if (pm)
        for (const auto& a : pm->anis)
            if (Animator* ani = a.get()) {
                aniSpeed = ani->speed;
                break;
            }
    Points.emplace_back(transform().position(), transform().rotation(), onGround, aniSpeed);
    // Nothing here resets the timer, so after five seconds each step adds one pose and drops one.
    // At a 0.02 s step the history settles at about 250 samples.
    if (timer_disTime > kHistorySeconds && !Points.empty()) Points.pop_front();
}

// Prisoner k takes the pose recorded k steps ago, so turns and jumps ripple down the column, while
// z comes from the crowd's present position to hold one-unit spacing at any speed. With 250
// samples, prisoner 3 reads sample 246 and stands at crowdZ - 4.
void ArrestAndRopeCon::Trail() {
    if (Points.empty()) return;
    const int count = static_cast<int>(Points.size());
    const float crowdZ = transform().position().z;
    for (int k = 0; k < static_cast<int>(enemies.size()); ++k) {
        Transform* prisoner = enemies[k].get();
        if (!prisoner) continue;
        // More prisoners than samples (a long column early in the level): the oldest pose serves.
        const VectorDate& s = Points[std::max(0, count - 1 - k)];
        prisoner->position({s.pos.x, s.pos.y, crowdZ - k - 1});
        prisoner->rotation(s.rotation);
        if (Animator* ani = AnimatorOf(prisoner)) {
            ani->SetBool("isOnGround", s.isOnGround);
            ani->speed = s.aniSpeed;
        }
    }
}

void ArrestAndRopeCon::Update() {
    GameManager* gm = GameManager::instance.get();
    if (isFirst && gm && gm->FillAmount() > kFinaleFill) BeginFinale();
    if (isGameOverShow_Update) ShowStep(Time::deltaTime());
}

void ArrestAndRopeCon::BeginFinale() {
    // Stops Record and Trail, which would otherwise keep overwriting the places the column gets
    // under its anchor below.
    isEnd = true;
    isFirst = false;
    PlayersMove* pm = PlayersMove::instance.get();
    Rigidbody* rig = pm ? pm->rig.get() : GetComponent<Rigidbody>();
    if (rig) rig->velocity(Vector3::zero());
    if (pm)
        for (const auto& m : pm->currentPlayerNum)
            if (Transform* t = m.get()) t->localEulerAngles({0, 0, 0});
    transform().localEulerAngles({0, 0, 0});
    // PlayersMove is switched off and the body made kinematic so that neither works against the
    // tween to the end position.
    if (pm) pm->enabled(false);
    if (rig) rig->isKinematic(true);
    // The crowd's own collider becomes the volume that the grids feel.
    for (Collider* c : gameObject()->GetComponents<Collider>()) c->isTrigger(true);

    GameManager* gm = GameManager::instance.get();
    if (Transform* end = gm ? gm->endPos.get() : nullptr) {
        Ref<ArrestAndRopeCon> self = this;
        // The callback fires seconds later, so it holds a Ref and tests it in case the controller
        // is gone by then.
        MoveTo(transform(), end->position(), 4.0f).SetEase(Ease::Linear).OnComplete([self] {
            if (self) self->GameOverShow();
        });
    } else {
        // Without an end position the show starts where the crowd stands, so the level still ends.
        GameOverShow();
    }

    if (Transform* anchor = enemiesTra.get())
        for (int k = 0; k < static_cast<int>(enemies.size()); ++k) {
            Transform* prisoner = enemies[k].get();
            if (!prisoner) continue;
            prisoner->SetParent(anchor, true);
            // Same spacing as in Trail: the first prisoner sits at local z -1, the third at -3.
            // EnemyToLongZi relies on it when it advances the anchor by one unit per delivery.
            prisoner->localPosition({0, 0, -static_cast<float>(k + 1)});
            prisoner->localEulerAngles({0, 0, 0});
        }
}

// Trail has stopped by now, so prisoners last posed in mid-air would keep their airborne flag and
// speed; they and the crowd are set to grounded at normal speed. Raising isOnGroud also stops
// SceneMoveFast from adding speed lines.
void ArrestAndRopeCon::GameOverShow() {
    PlayersMove* pm = PlayersMove::instance.get();
    if (pm) {
        pm->isEnd = true;
        pm->isOnGroud = true;
        for (const auto& a : pm->anis)
            if (Animator* ani = a.get()) {
                ani->SetBool("isOnGround", true);
                ani->speed = 1;
            }
        pm->Kind(PlayerMoveKind::Normal);
    }
    if (GameManager* gm = GameManager::instance.get()) ActivateCamera(gm->camera_endShow.get());
    isGameOverShow_Update = true;
    for (const auto& e : enemies)
        if (Animator* ani = AnimatorOf(e.get())) {
            ani->SetBool("isOnGround", true);
            ani->speed = 1;
        }
}

// Walks while any prisoner is left: at 7 units per second, a 0.02 s frame advances 0.14. A crowd
// arriving without prisoners goes straight to the closing shot, and isFirst_Show keeps later
// frames from repeating it.
void ArrestAndRopeCon::ShowStep(float dt) {
    // A prisoner destroyed by something else must not keep the crowd walking for ever.
    std::erase_if(enemies, [](const Ref<Transform>& e) { return !e; });
    if (!enemies.empty()) {
        transform().position(transform().position() + transform().forward() * (kShowWalkSpeed * dt));
        return;
    }
    if (isFirst_Show) ClosingShot();
}

void ArrestAndRopeCon::ClosingShot() {
    isFirst_Show = false;
    GameManager* gm = GameManager::instance.get();
    VirtualCamera* endShow = gm ? gm->camera_endShow.get() : nullptr;
    VirtualCamera* finalShow = gm ? gm->camera_FinalShow.get() : nullptr;
    // Both cameras are detached before the half turn below, so one that hangs under the crowd does
    // not swing round with it.
    if (endShow) endShow->transform().SetParent(nullptr, true);
    if (finalShow) finalShow->transform().SetParent(nullptr, true);
    ActivateCamera(finalShow);
    RotateTo(transform(), {0, 180, 0}, 1.0f);
    if (transform().childCount() > 0)
        if (Animator* ani = AnimatorOf(transform().GetChild(0))) ani->SetTrigger("isSuccess");
    // caged rises as each delivery starts, so the total is complete even if the last prisoners are
    // still moving.
    if (gm) gm->CompleteLevel(caged);
    if (UIGame* ui = UIGame::instance.get())
        if (UIPage* page = ui->pageSucceeded.get()) page->In();
    successAskedIn = true;
}

// Turn, sideways move and door run one after another, 0.4 + 2 + 1 = 3.4 s. The x target is fixed
// at the call: from x 0.5 a shift of 2.2 ends at 2.7. prisoner must not be null; unparenting it
// first keeps the advancing anchor from dragging it along.
void ArrestAndRopeCon::SendToCage(Transform* prisoner, Transform* traPoint, float facingY, float shiftX) {
    prisoner->SetParent(nullptr, true);
    TweenService& tweens = TweenSystem::Of(world()).service();
    Sequence seq = tweens.NewSequence();
    seq.Append(RotateTo(*prisoner, {0, facingY, 0}, 0.4f));
    seq.Append(MoveXTo(*prisoner, prisoner->position().x + shiftX, 2.0f));
    if (traPoint && traPoint->childCount() > 1)
        seq.Append(LocalRotateTo(*traPoint->GetChild(1), {90, -159, 0}, 1.0f));
    ++caged;
}

void ArrestAndRopeCon::EnemyToLongZi(Transform* traPoint) {
    if (traPoint && traPoint == lastra.get()) return;  // the same grid reporting twice
    // Counts grids, not prisoners, so it rises even when the column is empty. The first grid makes
    // it 1, which is odd, and sends its prisoner toward -x; the second sends one toward +x.
    ++index;
    lastra = traPoint;
    const bool even = index % 2 == 0;
    const float facingY = even ? 90.0f : -90.0f;
    const float shiftX = even ? 2.2f : -2.2f;
    std::erase_if(enemies, [](const Ref<Transform>& e) { return !e; });
    if (enemies.empty()) return;
    Transform* prisoner = enemies.front().get();
    enemies.erase(enemies.begin());
    if (Transform* anchor = enemiesTra.get()) LocalMoveZTo(*anchor, anchor->localPosition().z + 1.0f, 0.25f);
    SendToCage(prisoner, traPoint, facingY, shiftX);
}

// Here the whole column goes to the same side, and clearing the list lets the next ShowStep begin
// the closing shot.
void ArrestAndRopeCon::EnemyToLongZiAll(Transform* traPoint) {
    if (traPoint && traPoint == lastra.get()) return;
    ++index;
    lastra = traPoint;
    for (const auto& e : enemies)
        if (Transform* prisoner = e.get()) SendToCage(prisoner, traPoint, 90.0f, 2.2f);
    enemies.clear();
}

void ArrestAndRopeCon::Reflect(TypeBuilder<ArrestAndRopeCon>& t) {
    t.Field(CUFF_MEMBER(ArrestAndRopeCon, PlayerRopeTra))
        .Field(CUFF_MEMBER(ArrestAndRopeCon, enemiesTra))
        .Field(CUFF_MEMBER(ArrestAndRopeCon, speed))
        .Method(CUFF_MEMBER(ArrestAndRopeCon, GameOverShow));
}

}  // namespace cuff
