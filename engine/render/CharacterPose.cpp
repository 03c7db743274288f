// Procedural humanoid poses: each pose is a set of Euler offsets per part plus an upper-body lift,
// computed fresh every frame; a change of pose blends from what was last shown.
#include "engine/render/CharacterPose.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
constexpr float kTau = 6.2831853f;

float Ramp(float a, float b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
}  // namespace

const char* CharacterPose::PartName(Part p) {
    static const char* const names[PartCount] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};
    return names[p];
}

void CharacterPose::Start() {
    phase_ = phaseOffset;
    FindParts();
}

void CharacterPose::FindParts() {
    found_ = false;
    posed_ = false;
    for (int i = 0; i < PartCount; ++i) {
        Bound& b = parts_[i];
        if (!b.transform) {
            Transform* t = transform().Find(PartName(static_cast<Part>(i)));
            b.transform = t;
            if (t) {
                b.restRotation = t->localRotation();
                b.restPosition = t->localPosition();
            }
        }
        found_ |= static_cast<bool>(b.transform);
    }
    // A part whose parent is another posed part already rises with it.
    for (Bound& b : parts_) {
        if (!b.transform) continue;
        b.lifts = true;
        for (const Bound& o : parts_)
            if (o.transform && b.transform->parent() == o.transform.get()) b.lifts = false;
    }
    parts_[LegL].lifts = parts_[LegR].lifts = false;
}

CharacterPose::Pose CharacterPose::LivePose(const Animator& a) const {
    Pose p{};
    const float s = std::sin(kTau * phase_);
    auto runLegs = [&](float amount) {
        p[LegL].euler.x = -legSwing * amount * s;  // negative x swings a hanging leg forward
        p[LegR].euler.x = legSwing * amount * s;
    };
    switch (state_) {
        case CharacterPoseState::Idle: {
            float breath = std::sin(kTau * 0.5f * clock_);
            p[ArmL].euler.z = -4 - 2 * breath;
            p[ArmR].euler.z = 4 + 2 * breath;
            p[Torso].lift = 0.01f * breath;
            break;
        }
        case CharacterPoseState::Run:
        case CharacterPoseState::Start: {
            runLegs(1);
            p[ArmL].euler.x = armSwing * s;
            p[ArmR].euler.x = -armSwing * s;
            p[Torso].euler.x = 8;
            p[Head].euler.x = -4;
            p[Torso].lift = bobHeight * std::fabs(s);
            if (state_ == CharacterPoseState::Start) {
                // Launch: a deep forward lean and a crouch that straighten into the run.
                float u = startDuration > 0 ? 1 - startTimer_ / startDuration : 1;
                p[Torso].euler.x = Ramp(25, 8, u);
                p[Torso].lift = Ramp(-2 * bobHeight, p[Torso].lift, u);
            }
            break;
        }
        case CharacterPoseState::Airborne:
            p[LegL].euler.x = -35;
            p[LegR].euler.x = 20;
            p[ArmL].euler.z = -60;
            p[ArmR].euler.z = 60;
            p[Torso].euler.x = -5;
            break;
        case CharacterPoseState::Caught:
            if (startleTimer_ > 0) {
                // The cuff snaps on: a hop with the arms flung up and the head thrown back.
                float u = startleDuration > 0 ? 1 - startleTimer_ / startleDuration : 1;
                p[ArmL].euler = {-140, 0, -35};
                p[ArmR].euler = {-140, 0, 35};
                p[Head].euler.x = -20;
                p[LegL].euler.x = -20;
                p[LegR].euler.x = 20;
                p[Torso].lift = 0.25f * std::sin(kTau * 0.5f * u);
                break;
            }
            // Hands together behind the back, head down; a prisoner still shuffles along.
            p[ArmL].euler = {40, 0, 20};
            p[ArmR].euler = {40, 0, -20};
            p[Head].euler.x = 15;
            if (a.GetBool("isMove")) runLegs(0.5f);
            break;
        case CharacterPoseState::Cheer: {
            float wave = std::sin(kTau * 2 * clock_);
            p[ArmL].euler = {-160, 0, -20 - 15 * wave};
            p[ArmR].euler = {-160, 0, 20 + 15 * wave};
            p[Head].euler.x = -10;
            p[Torso].lift = 3 * bobHeight * std::fabs(std::sin(kTau * 1.2f * clock_));
            break;
        }
    }
    if (throwTimer_ > 0 && state_ != CharacterPoseState::Caught && state_ != CharacterPoseState::Cheer) {
        // Wind up behind, whip over the top, settle back.
        float u = throwDuration > 0 ? 1 - throwTimer_ / throwDuration : 1;
        float x = u < 0.3f   ? Ramp(0, 50, u / 0.3f)
                  : u < 0.6f ? Ramp(50, -110, (u - 0.3f) / 0.3f)
                             : Ramp(-110, 0, (u - 0.6f) / 0.4f);
        p[ArmR].euler = {x, 0, 10};
        p[Torso].euler.y = u < 0.3f ? Ramp(0, 15, u / 0.3f) : Ramp(15, 0, (u - 0.3f) / 0.7f);
    }
    return p;
}

void CharacterPose::LateUpdate() {
    // The animator is looked up once (and again only if it goes): a component search per
    // character per frame adds up in a crowd.
    if (!animator_) animator_ = GetComponent<Animator>();
    Animator* a = animator_.get();
    if (FarFromView()) return;        // keeps the last pose; triggers wait until it is near again
    if (!a || !a->enabled()) return;  // no animator, or a frozen one: leave the pose alone
    if (!found_) {
        FindParts();
        if (!found_) return;
    }
    const float dt = a->PlaybackDelta();

    // Triggers are consumed every frame, applicable or not, so none fires late.
    if (a->ConsumeTrigger("isStart")) {
        caught_ = cheering_ = false;
        startTimer_ = startDuration;
    }
    if (a->ConsumeTrigger("isBeHit") && !caught_) {
        caught_ = true;
        startleTimer_ = startleDuration;
    }
    if (a->ConsumeTrigger("isSuccess")) cheering_ = true;
    bool throwStarted = a->ConsumeTrigger("isThrow");
    if (throwStarted) throwTimer_ = throwDuration;

    CharacterPoseState next;
    if (cheering_)
        next = CharacterPoseState::Cheer;
    else if (caught_)
        next = CharacterPoseState::Caught;
    else if (!a->GetBool("isOnGround", true))
        next = CharacterPoseState::Airborne;
    else if (startTimer_ > 0)
        next = CharacterPoseState::Start;
    else if (a->GetBool("isMove"))
        next = CharacterPoseState::Run;
    else
        next = CharacterPoseState::Idle;
    if (next != state_ || throwStarted) {
        blendFrom_ = applied_;
        blendTimer_ = 0;
    }
    state_ = next;

    phase_ += dt * strideRate;
    if (phase_ > 1000) phase_ -= 1000;  // keep float precision over long runs
    clock_ += dt;
    if (clock_ > 1000) clock_ -= 1000;

    Pose live = LivePose(*a);
    blendTimer_ += dt;
    if (blendTime > 0 && blendTimer_ < blendTime) {
        float w = blendTimer_ / blendTime;
        for (int i = 0; i < PartCount; ++i) {
            live[i].euler = Vector3::Lerp(blendFrom_[i].euler, live[i].euler, w);
            live[i].lift = Mathf::Lerp(blendFrom_[i].lift, live[i].lift, w);
        }
    }
    // Timers run out after the pose that shows their last moment.
    if (throwTimer_ > 0) {
        throwTimer_ -= dt;
        if (throwTimer_ <= 0) {
            throwTimer_ = 0;
            blendFrom_ = live;
            blendTimer_ = 0;
        }
    }
    if (startTimer_ > 0) startTimer_ = std::fmax(0.0f, startTimer_ - dt);
    if (startleTimer_ > 0) {
        startleTimer_ -= dt;
        if (startleTimer_ <= 0) {
            startleTimer_ = 0;
            blendFrom_ = live;
            blendTimer_ = 0;
        }
    }
    Apply(live);
}

namespace {
// The main camera's position, looked up once per frame for all characters of a world (kept in the
// world, so a new world never sees an old one's camera).
struct PoseViewCache final : WorldSystem {
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    int frame = -1;
    bool hasCamera = false;
    Vector3 cameraPosition;
    int nextSlot = 0;  // spreads the characters' distance checks over the frames
};
}  // namespace

bool CharacterPose::FarFromView() {
    World& w = world();
    // Systems live as long as their world: found once, kept.
    if (!viewCache_) {
        viewCache_ = w.GetSystem<PoseViewCache>();
        if (!viewCache_) viewCache_ = w.AddSystem(std::make_unique<PoseViewCache>());
    }
    auto* cache = static_cast<PoseViewCache*>(viewCache_);
    if (cache->frame != w.time().frameCount) {
        cache->frame = w.time().frameCount;
        Camera* cam = Camera::main();
        cache->hasCamera = cam != nullptr;
        if (cam) cache->cameraPosition = cam->transform().position();
    }
    if (!cache->hasCamera) return false;
    // Nobody crosses the distance in a few frames: each character measures every kViewCheckFrames,
    // in its own slot, so a crowd does not refresh every world pose every frame for it.
    const int frame = w.time().frameCount;
    if (viewCheckFrame_ < 0)
        viewCheckFrame_ = frame + cache->nextSlot++ % kViewCheckFrames - kViewCheckFrames;
    if (frame - viewCheckFrame_ >= kViewCheckFrames) {
        viewCheckFrame_ = frame;
        far_ =
            (transform().position() - cache->cameraPosition).sqrMagnitude() > kPoseDistance * kPoseDistance;
    }
    return far_;
}

void CharacterPose::Apply(const Pose& pose) {
    const float lift = pose[Torso].lift;
    const bool liftChanged = !posed_ || lift != applied_[Torso].lift;
    for (int i = 0; i < PartCount; ++i) {
        Bound& b = parts_[i];
        Transform* t = b.transform.get();
        if (!t) continue;
        // A held pose (airborne, caught, a still limb) writes nothing.
        if (!posed_ || pose[i].euler != applied_[i].euler)
            t->localRotation(b.restRotation * Quaternion::Euler(pose[i].euler));
        if (b.lifts && liftChanged) t->localPosition(b.restPosition + Vector3(0, lift, 0));
    }
    applied_ = pose;
    posed_ = true;
}

void CharacterPose::Reflect(TypeBuilder<CharacterPose>& t) {
    t.Field(CUFF_MEMBER(CharacterPose, strideRate))
        .Field(CUFF_MEMBER(CharacterPose, legSwing))
        .Field(CUFF_MEMBER(CharacterPose, armSwing))
        .Field(CUFF_MEMBER(CharacterPose, bobHeight))
        .Field(CUFF_MEMBER(CharacterPose, throwDuration))
        .Field(CUFF_MEMBER(CharacterPose, startDuration))
        .Field(CUFF_MEMBER(CharacterPose, startleDuration))
        .Field(CUFF_MEMBER(CharacterPose, blendTime))
        .Field(CUFF_MEMBER(CharacterPose, phaseOffset));
}

}  // namespace engine
