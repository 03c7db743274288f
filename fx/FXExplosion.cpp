// FXExplosion: one push per collider in the sphere, then the camera shake.
#include "fx/FXExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ImpulseSource.h"
#include "util/VectorUtils.h"

using namespace engine;

namespace cuff {

void FXExplosion::Explode() {
    const Vector3 centre = transform().TransformPoint(offset);
    for (Collider* c : Physics::OverlapSphere(centre, radius, static_cast<uint32_t>(layerMask))) {
        Rigidbody* body = c->attachedRigidbody();
        if (!body) continue;
        body->AddExplosionForce(VectorUtils::Random(forceRange), centre, radius, upward, ForceMode::Force);
    }
    if (auto* impulse = GetComponent<ImpulseSource>()) impulse->GenerateImpulse();
}

}  // namespace cuff
