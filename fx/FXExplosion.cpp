// FXExplosion: one push per collider in the sphere, then the camera shake.
#include "fx/FXExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ImpulseSource.h"

using namespace engine;

namespace cuff {

void FXExplosion::Explode() {
    const Vector3 centre = transform().TransformPoint(offset);
    for (Collider* c : Physics::OverlapSphere(centre, radius, static_cast<uint32_t>(layerMask))) {
        Rigidbody* body = c->attachedRigidbody();
        if (!body) continue;
        // From the cosmetic stream: how hard loose things fly must not move the draws of the chase.
        const float strength = engine::Random::Cosmetic().Range(forceRange.x, forceRange.y);
        body->AddExplosionForce(strength, centre, radius, upward, ForceMode::Force);
    }
    if (auto* impulse = GetComponent<ImpulseSource>()) impulse->GenerateImpulse();
}

}  // namespace cuff
