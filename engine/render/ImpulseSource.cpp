// ImpulseSource: hands an impulse to the world's camera system.
#include "engine/render/ImpulseSource.h"

#include "engine/render/VirtualCameraSystem.h"

namespace engine {

void ImpulseSource::GenerateImpulseWithForce(float force) {
    if (duration <= 0 || amplitude * force == 0) return;
    VirtualCameraSystem::Of(world()).AddImpulse(amplitude * force, frequency, duration);
}

}  // namespace engine
