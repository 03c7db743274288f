// Explosive: one hit per explosive, on the crowd that touches it first.
#include "enemies/Boom.h"

#include "crowd/PlayersMove.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "track/ArrestAndRopeCon.h"
#include "util/ProjectileUtils.h"

using namespace engine;

namespace cuff {

void Boom::Start() {
    Transform* m = model.get();
    if (!m || tossFrom == Vector3::zero()) return;
    Vector3 rest = m->position();
    Vector3 from = rest + tossFrom;
    // An aim no speed reaches at that angle (zero velocity) is no toss: the model just lies there.
    Vector3 v = ProjectileUtils::GetVelocity(from, rest, tossAngle);
    if (v == Vector3::zero()) return;
    m->position(from);
    flightVelocity_ = v;
    flying_ = true;
}

void Boom::FixedUpdate() {
    Transform* m = model.get();
    if (!flying_ || !m) return;
    const float dt = Time::fixedDeltaTime();
    const Vector3 g = world().gravity();
    Vector3 p = m->position() + flightVelocity_ * dt + g * (0.5f * dt * dt);
    flightVelocity_ += g * dt;
    // Landed once the falling arc reaches the spot's height.
    Vector3 rest = transform().position();
    if (flightVelocity_.y < 0 && p.y <= rest.y) {
        m->localPosition(Vector3::zero());
        flying_ = false;
        return;
    }
    m->position(p);
}

void Boom::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || go->layer() != LayerMask::NameToLayer("Player") || !isFirst) return;
    PlayersMove* crowd = go->GetComponentInParent<PlayersMove>();
    // Once the finale owns the crowd (controller off or ended) the chase is over: an explosive left
    // on the last stretch must not strip prisoners that are already lined up for their cages.
    if (crowd && (!crowd->enabled() || crowd->isEnd)) return;
    isFirst = false;
    if (AudioData* sound = audioExplosion.get()) sound->Play();
    if (crowd) crowd->Hp(crowd->Hp() - 1);
    if (auto* finale = go->GetComponentInParent<ArrestAndRopeCon>()) finale->RemoveEnemy(kPrisonersLost);
    if (auto* body = go->GetComponentInParent<Rigidbody>()) body->velocity(body->velocity() / kSlowDown);
    if (fx_boom)
        Instantiate(fx_boom.get(), transform().position() + Vector3::up(), Quaternion::Euler(90, 0, 0));
    world().Destroy(gameObject());
}

}  // namespace cuff
