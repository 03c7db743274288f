// CameraFeel: widening, kick and landing settle of the run camera.
#include "game/CameraFeel.h"

#include <cmath>

#include "crowd/PlayersMove.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCameraSystem.h"

using namespace engine;

namespace cuff {

// Turns the crowd's motion into camera offsets. LateUpdate gathers speed, ground contact and kind
// changes into a CameraFeelInput, Step advances the widening and the ages of the kick and settle,
// and the results are added to the lens and follow offset that Start recorded.
CameraFeelState::CameraFeelState() : tuning() {}

void CameraFeelState::Step(float dt, const CameraFeelInput& in) {
    // A zero step, as when game time stands still, freezes the whole state; the negated test also
    // rejects NaN.
    if (!(dt > 0)) return;
    const Tuning& t = tuning;
    float speed = Mathf::Clamp01((in.forwardSpeed - t.speedFrom) / std::max(t.speedTop - t.speedFrom, 0.01f));
    float target = speed * t.speedWiden + (in.diving ? t.diveWiden : 0.0f);
    // Exponential easing keeps the pace independent of frame rate: after `smoothing` seconds about
    // 95% of the gap is closed, since 1 - exp(-3) is 0.95.
    widen_ += (target - widen_) * (1.0f - std::exp(-dt * 3.0f / std::max(t.smoothing, 0.01f)));
    if (in.kindChanged) kickAge_ = 0;
    else kickAge_ += dt;
    // A landing counts only after a flight of at least minFlight, so small hops cause no dip. The
    // test must come before airTime_ and wasOnGround_ are updated below.
    if (in.onGround && !wasOnGround_ && airTime_ >= t.minFlight) settleAge_ = 0;
    else settleAge_ += dt;
    airTime_ = in.onGround ? 0.0f : airTime_ + dt;
    wasOnGround_ = in.onGround;
}

float CameraFeelState::kickWiden() const {
    if (!kicked()) return 0;
    // Squared fade: halfway through kickTime a quarter of the kick is left.
    float left = 1.0f - kickAge_ / tuning.kickTime;
    return tuning.kickWiden * left * left;
}

float CameraFeelState::heightOffset() const {
    if (settleAge_ >= tuning.settleTime) return 0;
    // One smooth dip: down and back up within the settle time.
    float s = settleAge_ / tuning.settleTime;
    // The last factor weakens the way back up: at half time the dip is 0.75 of settleDip, and the
    // sine brings it to 0 at the end.
    return -tuning.settleDip * std::sin(Mathf::PI * s) * (1.0f - s * 0.5f);
}

void CameraFeel::Start() {
    camera_ = GetComponent<VirtualCamera>();
    if (VirtualCamera* vc = camera_.get()) {
        baseFov_ = vc->fieldOfView;
        baseOffset_ = vc->followOffset;
    }
    // Takes the current count as the baseline, so changes made before this camera started cause no
    // kick.
    if (PlayersMove* crowd = PlayersMove::instance.get()) seenKindChanges_ = crowd->kindChanges;
}

void CameraFeel::LateUpdate() {
    VirtualCamera* vc = camera_.get();
    PlayersMove* crowd = PlayersMove::instance.get();
    if (!vc) return;
    CameraFeelInput in;
    if (crowd && crowd->enabled() && !crowd->isEnd) {
        if (Rigidbody* body = crowd->rig.get()) in.forwardSpeed = body->velocity().z;
        in.onGround = crowd->isOnGroud;
        in.diving = !crowd->isOnGroud && PlayersMove::PointerHeld();
        in.kindChanged = crowd->kindChanges != seenKindChanges_;
        seenKindChanges_ = crowd->kindChanges;
    }
    if (in.kindChanged && shakeAmplitude > 0)
        VirtualCameraSystem::Get().AddImpulse(shakeAmplitude, 9.0f, shakeDuration);
    state_.Step(Time::deltaTime(), in);
    // Offsets are added to the recorded base rather than to last frame's value, so they cannot
    // build up.
    vc->fieldOfView = baseFov_ + state_.fieldOfViewOffset();
    vc->followOffset = baseOffset_ + Vector3{0, state_.heightOffset(), 0};
}

void CameraFeel::Reflect(TypeBuilder<CameraFeel>& t) {
    t.Field(CUFF_MEMBER(CameraFeel, shakeAmplitude)).Field(CUFF_MEMBER(CameraFeel, shakeDuration));
}

}  // namespace cuff
