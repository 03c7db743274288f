// CharacterPose: procedural animation of the low-poly humanoid. Reads the Animator on its object
// and poses the named child parts ("Head", "Torso", "ArmL", "ArmR", "LegL", "LegR", found anywhere
// below the object). Each part turns about its own origin, so a model puts a limb's origin at its
// joint (shoulder, hip, neck). Parameters read: bool "isMove" (run, else idle), bool "isOnGround"
// (false: airborne; unset counts as grounded), triggers "isThrow" (right-arm throw over the current
// pose), "isStart" (a short launch into the run), "isBeHit" (caught: a startled hop with the arms
// flung up, then hands behind the back, which stays)
// and "isSuccess" (cheer, stays). The stride rate follows the animator's playback speed.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {

class Animator;
class WorldSystem;

CUFF_ENUM(CharacterPoseState, Idle, Run, Airborne, Start, Caught, Cheer)

class CharacterPose : public Component {
public:
    float strideRate = 1.4f;  // full strides per second at playback speed 1
    float legSwing = 40.0f;   // degrees either side
    float armSwing = 35.0f;
    float bobHeight = 0.05f;  // metres the upper body rises per step
    float throwDuration = 0.5f;
    float startDuration = 0.35f;
    float startleDuration = 0.3f;  // the hop of a caught character before its hands go behind it
    float blendTime = 0.15f;   // seconds to blend from one pose into the next
    float phaseOffset = 0.0f;  // stride phase at start, 0..1, so a crowd does not move in lock-step

    enum Part { Head, Torso, ArmL, ArmR, LegL, LegR, PartCount };
    static const char* PartName(Part p);

    CharacterPoseState state() const { return state_; }
    bool isThrowing() const { return throwTimer_ > 0; }
    bool isStartled() const { return startleTimer_ > 0; }
    // Stride phase in strides (grows with playback); 0.25 has the left leg fully forward.
    float stridePhase() const { return phase_; }
    // The offset (local Euler degrees over the part's rest rotation) applied this frame.
    Vector3 PartOffset(Part p) const { return applied_[p].euler; }
    Transform* PartTransform(Part p) const { return parts_[p].transform.get(); }

    static void Reflect(TypeBuilder<CharacterPose>& t);

protected:
    void Start() override;
    void LateUpdate() override;

    // Characters further than this from the main camera keep their last pose: nobody sees the
    // difference, and a level's waiting bystanders cost nothing.
    static constexpr float kPoseDistance = 120.0f;
    static constexpr int kViewCheckFrames = 8;

private:
    bool FarFromView();
    Ref<Animator> animator_;
    WorldSystem* viewCache_ = nullptr;
    int viewCheckFrame_ = -1;  // frame of the last distance check
    bool far_ = false;

    struct PartPose {
        Vector3 euler;
        float lift = 0;
    };
    using Pose = std::array<PartPose, PartCount>;
    struct Bound {
        Ref<Transform> transform;
        Quaternion restRotation;
        Vector3 restPosition;
        bool lifts = false;  // bobs with the upper body (not when its parent already does)
    };

    void FindParts();
    Pose LivePose(const Animator& a) const;
    void Apply(const Pose& pose);

    std::array<Bound, PartCount> parts_{};
    Pose applied_{};
    Pose blendFrom_{};
    float blendTimer_ = 0;
    CharacterPoseState state_ = CharacterPoseState::Idle;
    bool caught_ = false, cheering_ = false;
    float throwTimer_ = 0, startTimer_ = 0, startleTimer_ = 0;
    float phase_ = 0;  // strides
    float clock_ = 0;  // playback seconds, for idle and cheer motion
    bool found_ = false;
    bool posed_ = false;  // applied_ has been written to the parts
};

}  // namespace engine
