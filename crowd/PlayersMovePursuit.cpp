// Crowd controller, pursuit: the throw check (each frame) and the handcuff flight (each physics step).
#include <algorithm>

#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "engine/core/Mathf.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/Rope.h"
#include "game/GameManager.h"

using namespace engine;

namespace cuff {

namespace {
bool Live(const EnemyMove* e) { return e && e->enabled() && e->gameObject()->activeInHierarchy(); }

Quaternion CameraRotation() {
    if (CameraManager* cm = CameraManager::instance.get())
        if (Camera* c = cm->main.get()) return c->transform().rotation();
    if (Camera* c = Camera::main()) return c->transform().rotation();
    return Quaternion::identity();
}
}  // namespace

void PlayersMove::ThrowCheck() {
    EnemyMove* target = minEnemy.get();
    if (!target || !isFirst_CatchUp || !Live(target)) return;
    if (Mathf::Abs(transform().position().z - target->transform().position().z) >= kThrowRange) return;
    if (!shouKaoPrefab) return;  // nothing to throw: a flight without a handcuff could never end

    isFirst_NoCatch = true;
    isFirst_CatchUp = false;
    for (auto& ref : anis)
        if (Animator* a = ref.get(); a && a->isActiveAndEnabled()) a->SetTrigger("isThrow");

    const Ref<GameObject>* ropes[] = {&RunRope, &MotorRope, &CarRope, &AirRope, &RocketRope};
    const Ref<Transform>* ends[] = {&RunRopeEnd, &MotorRopeEnd, &CarRopeEnd, &AirRopeEnd, &RocketRopeEnd};
    const Ref<Transform>* hands[] = {&handTraRun, &handTraMotor, &handTraCar, &handTraAir, &handTraRocket};
    int k = std::clamp(static_cast<int>(Kind()), 0, 4);
    GameObject* ropeObject = ropes[k]->get();
    currentRope = ropeObject ? ropeObject->GetComponent<Rope>() : nullptr;
    currtRopeEndTra = *ends[k];
    if (Rope* rope = currentRope.get()) rope->enabled(true);
    // Where the end rests between throws; the rope object itself when no attachment names a place,
    // so the end is never left on the handcuff when that is destroyed.
    startRopeInTra = nullptr;
    if (ropeObject) {
        auto* attachment = ropeObject->GetComponent<ParticleAttachment>();
        startRopeInTra =
            attachment && attachment->target ? attachment->target : Ref<Transform>(&ropeObject->transform());
    }

    Vector3 root = transform().position();
    currentShouKao = Instantiate(shouKaoPrefab.get(), root, Quaternion::identity());
    disStarShouKaoWithEnemy = Vector3::Distance(root, target->transform().position());
    GameObject* cuff = currentShouKao.get();
    if (Transform* end = currtRopeEndTra.get()) {
        end->SetParent(&cuff->transform());
        end->localPosition(Vector3::zero());
    }
    if (Transform* hand = hands[k]->get()) cuff->transform().position(hand->position());
    if (AudioData* sound = audioThrow.get()) sound->Play();
}

void PlayersMove::RopeBackToRest() {
    if (Transform* end = currtRopeEndTra.get()) {
        if (Transform* rest = startRopeInTra.get()) {
            end->SetParent(rest);
            end->localPosition(Vector3::zero());
        } else {
            end->SetParent(nullptr);  // off the handcuff before it goes
        }
    }
    if (Rope* rope = currentRope.get()) rope->enabled(false);
}

void PlayersMove::ShouKaoStep(float dt) {
    if (isFirst_CatchUp) return;  // no handcuff in flight
    GameObject* cuff = currentShouKao.get();
    EnemyMove* target = minEnemy.get();
    if (!cuff || !Live(target)) {
        // The handcuff or every runner is gone, or the target escaped past the end: an escaped
        // runner must not be caught, and a flight with nothing to reach would never end. Call it off.
        RopeBackToRest();
        if (cuff) world().Destroy(cuff);
        currentShouKao = nullptr;
        isFirst_NoCatch = false;
        isFirst_CatchUp = true;
        return;
    }

    Transform& t = cuff->transform();
    Vector3 aim = target->transform().position();
    Vector3 to = aim - t.position();
    float dist = to.magnitude();
    if (dist > 1e-5f) t.rotation(Quaternion::LookRotation(to, Vector3::up()));
    Rigidbody* targetBody = target->rig.get();
    float speed = disStarShouKaoWithEnemy + (targetBody ? targetBody->velocity().magnitude() : 0.0f);
    // Never past the target: an overshoot longer than the catch distance would circle it for ever.
    t.position(t.position() + t.forward() * std::min(dt * speed, dist));

    if (Vector3::Distance(t.position(), aim) >= kCatchDistance || !isFirst_NoCatch) return;
    RopeBackToRest();
    isFirst_NoCatch = false;
    isFirst_CatchUp = true;
    if (fx_shouKao) {
        GameObject* fx = Instantiate(fx_shouKao.get(), aim, CameraRotation());
        auto* body = fx->AddComponent<Rigidbody>();
        body->useGravity(false);  // it flies on with the runner rather than dropping through the track
        body->velocity(targetBody ? targetBody->velocity() : Vector3::zero());
    }
    world().Destroy(cuff);
    currentShouKao = nullptr;
    if (AudioData* sound = audioCatch.get()) sound->Play();
    target->BeHit();
    auto it = std::find(enemies.begin(), enemies.end(), Ref<EnemyMove>(target));
    if (it != enemies.end()) enemies.erase(it);
}

}  // namespace cuff
