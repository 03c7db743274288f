// VirtualCameraSystem: the frame loop's camera step (after LateUpdate, before rendering; it runs
// headless too). Updates every enabled virtual camera, picks the live one, blends the main camera
// onto it, and adds the shake of running impulses.
#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

namespace engine {

class VirtualCamera;

class VirtualCameraSystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Cameras;
    static VirtualCameraSystem& Of(World& world);
    static VirtualCameraSystem& Get();  // the current world's
    explicit VirtualCameraSystem(World* world = nullptr) : world_(world) {}

    float blendTime = 0.5f;  // seconds of the ease between two live cameras; 0 cuts

    void Add(VirtualCamera* vc);
    void Remove(VirtualCamera* vc);
    VirtualCamera* Live() const;
    uint64_t NextActivation() { return ++activations_; }

    void AddImpulse(float amplitude, float frequency, float duration);
    // The shake offset right now (zero when nothing shakes).
    Vector3 ImpulseOffset() const;
    bool IsBlending() const { return blending_; }

    void AfterLateUpdate() override;
    void OnSceneUnload() override;

private:
    World* world_ = nullptr;  // null: the current world (a system made without one)
    struct Impulse {
        float amplitude, frequency, duration, age, phase;
    };
    std::vector<VirtualCamera*> cameras_;
    std::vector<Impulse> impulses_;
    uint64_t activations_ = 0;
    VirtualCamera* current_ = nullptr;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Vector3 fromPosition_;
    Quaternion fromRotation_ = Quaternion::identity();
    float fromFov_ = 60;
    Vector3 appliedShake_;
};

}  // namespace engine
