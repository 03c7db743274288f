// VirtualCamera: following, looking and taking part in the live-camera choice.
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/VirtualCameraSystem.h"

namespace engine {

// Registers a camera pose with the world's camera system while enabled, and moves that pose after
// its targets when the system calls UpdatePose. Enabling takes a fresh activation number, which
// settles priority ties, and arms the snap that skips damping once.
void VirtualCamera::OnEnable() {
    auto& sys = VirtualCameraSystem::Of(world());
    activation_ = sys.NextActivation();
    snap_ = true;
    sys.Add(this);
}

void VirtualCamera::OnDisable() {
    // Looks the system up without creating one, unlike Of, since there is nothing to leave if none
    // exists.
    if (auto* sys = world().GetSystem<VirtualCameraSystem>()) sys->Remove(this);
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    activation_ = VirtualCameraSystem::Of(world()).NextActivation();
}

VirtualCamera* VirtualCamera::Live() {
    World* w = World::CurrentOrNull();
    auto* sys = w ? w->GetSystem<VirtualCameraSystem>() : nullptr;
    return sys ? sys->Live() : nullptr;
}

void VirtualCamera::UpdatePose(float dt) {
    Transform& t = transform();
    if (Transform* f = follow.get()) {
        Vector3 target = f->position() + followOffset;
        if (snap_ || damping <= 0) {
            t.position(target);
        } else if (dt > 0) {
            // Frame-rate independent exponential approach: ~95% of the gap closes in `damping` s.
            float k = 1.0f - std::exp(-3.0f * dt / damping);
            // With damping 0.3 and dt 0.1, k is 1 - exp(-1), about 0.63 of the gap.
            t.position(Vector3::LerpUnclamped(t.position(), target, k));
        }
    }
    if (Transform* l = lookAt.get()) {
        Vector3 d = l->position() - t.position();
        // Coinciding positions give no direction, so the old rotation stays.
        if (d.sqrMagnitude() > 1e-10f) t.rotation(Quaternion::LookRotation(d));
    }
    snap_ = false;
}

}  // namespace engine
