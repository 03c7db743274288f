// Fleeing enemy runner: drive, ground debounce, explosives, highlight, escape and catch.
#include "enemies/EnemyMove.h"

#include "crowd/PlayersMove.h"
#include "enemies/Enemy.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Outline.h"
#include "game/GameManager.h"
#include "track/ArrestAndRopeCon.h"

using namespace engine;

namespace cuff {

namespace {
bool OnGroundLayer(const Collision& c) {
    const GameObject* go = c.gameObject.get();
    return go && go->layer() == LayerMask::NameToLayer("Ground");
}
}  // namespace

float EnemyMove::CheckAngle(float value) { return value - 180.0f > 0 ? value - 360.0f : value; }

EnemyMove::Tier EnemyMove::SpeedTier(float ahead) {
    // Close to the crowd the runner pushes hardest; far ahead it falls back while airborne.
    if (ahead < 50.0f) return {6.0f, 3.5f};
    if (ahead < 100.0f) return {5.0f, 2.5f};
    return {5.0f, 1.5f};
}

bool EnemyMove::IsTarget() const {
    PlayersMove* pm = PlayersMove::instance.get();
    return pm && pm->minEnemy.get() == this;
}

void EnemyMove::Start() {
    rig = GetComponent<Rigidbody>();
    ani = GetComponent<Animator>();
    kind = EnemyMoveKind::Normal;
    if (ani) ani->SetBool("isMove", true);
    if (PlayersMove* pm = PlayersMove::instance.get()) pm->enemies.emplace_back(this);
    isOnGroud = true;
    isEnd = false;
}

void EnemyMove::FixedUpdate() {
    float dt = Time::fixedDeltaTime();
    if (leaveGround) {
        timer_isOnGround += dt;
        if (timer_isOnGround > kGroundGrace) {
            isOnGroud = false;
            leaveGround = false;
            timer_isOnGround = 0;
        }
    } else {
        timer_isOnGround = 0;
    }

    float p = CheckAngle(transform().localEulerAngles().x);
    if (p > kPitchLimit) {
        transform().localEulerAngles({kPitchLimit, 0, 0});
    } else if (p < -kPitchLimit) {
        transform().localEulerAngles({360.0f - kPitchLimit, 0, 0});
    }

    if (PlayersMove* pm = PlayersMove::instance.get()) {
        Tier tier = SpeedTier(transform().position().z - pm->transform().position().z);
        speed_onGround = tier.onGround;
        speed_noOnGround = tier.noOnGround;
    }

    if (Rigidbody* body = rig.get()) {
        if (isOnGroud) {
            body->AddForce({0, 0, speed_onGround}, ForceMode::Acceleration);
        } else {
            body->AddForce({0, -0.5f * speed_noOnGround, speed_noOnGround}, ForceMode::Acceleration);
        }
    }
}

void EnemyMove::OnCollisionStay(const Collision& c) {
    if (!OnGroundLayer(c)) return;
    isOnGroud = true;
    leaveGround = false;
    timer_boomCreat += Time::fixedDeltaTime();
    if (isEnd || !IsTarget() || !BoomPrefab) return;
    // One explosive per kBoomSpacing units at the current forward speed. A runner standing still or
    // pushed backwards drops none (a non-positive speed would otherwise drop one every step).
    float vz = rig ? rig->velocity().z : 0.0f;
    if (vz > 0 && timer_boomCreat > kBoomSpacing / vz) {
        Instantiate(BoomPrefab.get(), transform().position(), Quaternion::identity());
        timer_boomCreat = 0;
    }
}

void EnemyMove::OnCollisionExit(const Collision& c) {
    if (OnGroundLayer(c)) leaveGround = true;
}

void EnemyMove::Update() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->endTra && transform().position().z > gm->endTra->position().z) {
        escaped = true;
        gameObject()->SetActive(false);  // escaped past the end of the track
        return;
    }
    SetHighlight(IsTarget());
}

void EnemyMove::SetHighlight(bool on) {
    if (Outline* outline = GetComponent<Outline>()) outline->enabled(on);
}

void EnemyMove::BeHit() {
    if (isEnd) return;  // already handed over: a second hand-over would list the prisoner twice
    isEnd = true;
    transform().eulerAngles({0, 0, 0});
    if (Rigidbody* body = rig.get()) {
        body->velocity(Vector3::zero());
        // Out of the physics world now, not at the end of the frame: the finale places the
        // prisoner from the next step and gravity must not pull it in between.
        body->enabled(false);
        world().Destroy(body);
    }
    for (Collider* c : gameObject()->GetComponents<Collider>()) c->enabled(false);
    if (ani) ani->SetTrigger("isBeHit");
    SetHighlight(false);
    if (ArrestAndRopeCon* finale = ArrestAndRopeCon::instance.get()) finale->AddEnemy(&transform());
    if (Enemy* look = GetComponent<Enemy>())
        if (look->shouKao) look->shouKao->gameObject()->SetActive(true);
    enabled(false);
}

void EnemyMove::Reflect(TypeBuilder<EnemyMove>& t) {
    t.Field(CUFF_MEMBER(EnemyMove, BoomPrefab))
        .Field(CUFF_MEMBER(EnemyMove, kind))
        .Method(CUFF_MEMBER(EnemyMove, BeHit));
}

}  // namespace cuff
