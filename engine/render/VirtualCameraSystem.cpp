// VirtualCameraSystem: live-camera choice, blends and shake.
#include "engine/render/VirtualCameraSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Chooses one virtual camera per frame and drives the main camera from it. Cameras enter and leave
// the list through Add and Remove; AfterLateUpdate ages the impulses, moves the listed cameras,
// asks Live for the winner, blends towards it and adds the shake last. The shake added is
// remembered in appliedShake_, so the next step can recover the unshaken position.
VirtualCameraSystem& VirtualCameraSystem::Of(World& w) {
    if (auto* s = w.GetSystem<VirtualCameraSystem>()) return *s;
    return *w.AddSystem(std::make_unique<VirtualCameraSystem>(&w));
}

VirtualCameraSystem& VirtualCameraSystem::Get() { return Of(World::Current()); }

void VirtualCameraSystem::Add(VirtualCamera* vc) {
    if (std::find(cameras_.begin(), cameras_.end(), vc) == cameras_.end()) cameras_.push_back(vc);
}

void VirtualCameraSystem::Remove(VirtualCamera* vc) {
    std::erase(cameras_, vc);
    // Forgets the pointer so that it cannot match a later camera at the same address. hadLive_
    // stays set, so the next live camera can still blend in.
    if (current_ == vc) current_ = nullptr;
}

VirtualCamera* VirtualCameraSystem::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vc : cameras_)
        if (!best || vc->priority > best->priority ||
            (vc->priority == best->priority && vc->activationOrder() > best->activationOrder()))
            best = vc;
    return best;
}

void VirtualCameraSystem::AddImpulse(float amplitude, float frequency, float duration) {
    // Each impulse starts its wobble at its own phase so overlapping ones do not line up.
    float phase = float(impulses_.size() * 2 + activations_) * 1.618f;
    impulses_.push_back({amplitude, std::max(frequency, 0.1f), duration, 0.0f, phase});
}

Vector3 VirtualCameraSystem::ImpulseOffset() const {
    Vector3 sum;
    for (const Impulse& i : impulses_) {
        // Falls from 1 to 0 over the impulse's life; squared below, it leaves a quarter of the
        // amplitude at half time.
        float left = 1.0f - i.age / i.duration;
        if (left <= 0) continue;
        float envelope = left * left;
        float w = 2.0f * Mathf::PI * i.frequency * i.age;
        // The unequal rates 1, 1.31 and 0.77 keep the axes from moving in step.
        sum += Vector3{std::sin(w + i.phase), std::sin(w * 1.31f + i.phase * 2.0f),
                       0.3f * std::sin(w * 0.77f + i.phase * 3.0f)} *
               (i.amplitude * envelope);
    }
    return sum;
}

void VirtualCameraSystem::AfterLateUpdate() {
    World& w = world_ ? *world_ : World::Current();
    float dt = w.time().deltaTime;
    for (Impulse& i : impulses_) i.age += dt;
    // Runs before ImpulseOffset is used below, so an impulse with zero duration is gone before its
    // age would be divided by it.
    std::erase_if(impulses_, [](const Impulse& i) { return i.age >= i.duration; });

    // Cameras that are not live follow their targets too, so one that takes over is already in
    // place.
    for (VirtualCamera* vc : cameras_) vc->UpdatePose(dt);
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform& ct = cam->transform();
    VirtualCamera* live = Live();
    if (!live) {
        // No virtual camera drives the view: shake around wherever the game put the camera.
        Vector3 shake = ImpulseOffset();
        // Without the subtraction the offsets would pile up: 10.2 with 0.2 applied and a new shake
        // of 0.1 becomes 10.1, not 10.3.
        ct.position(ct.position() - appliedShake_ + shake);
        appliedShake_ = shake;
        current_ = nullptr;
        hadLive_ = false;
        return;
    }
    if (live != current_) {
        blending_ = hadLive_ && blendTime > 0;  // the first camera of a run cuts in
        // Starts from the main camera's present pose, so a change in mid-blend continues without a
        // jump. The old shake comes off because a new one is added at the end.
        fromPosition_ = ct.position() - appliedShake_;
        fromRotation_ = ct.rotation();
        fromFov_ = cam->fieldOfView;
        blendElapsed_ = 0;
        current_ = live;
        hadLive_ = true;
    }
    Transform& lt = live->transform();
    Vector3 pos = lt.position();
    Quaternion rot = lt.rotation();
    float fov = live->fieldOfView;
    if (blending_) {
        blendElapsed_ += dt;
        float t = Mathf::Clamp01(blendElapsed_ / blendTime);
        // Smoothstep: slow at both ends, so t = 0.25 gives about 0.16 and t = 0.5 gives 0.5.
        float s = t * t * (3 - 2 * t);
        pos = Vector3::LerpUnclamped(fromPosition_, pos, s);
        rot = Quaternion::Slerp(fromRotation_, rot, s);
        fov = fromFov_ + (fov - fromFov_) * s;
        if (t >= 1) blending_ = false;
    }
    appliedShake_ = ImpulseOffset();
    ct.SetPositionAndRotation(pos + appliedShake_, rot);
    cam->fieldOfView = fov;
}

void VirtualCameraSystem::OnSceneUnload() {
    impulses_.clear();
    current_ = nullptr;
    hadLive_ = blending_ = false;
    // Zeroed so that the next scene's camera is not shifted by a shake it never received.
    appliedShake_ = {};
}

}  // namespace engine
