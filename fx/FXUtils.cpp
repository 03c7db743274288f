// FXUtils: an effect's on/off switch and its two timers.
#include "fx/FXUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace cuff {

// Switches an effect's objects and particle emission together, by call or by timer. Update counts
// two independent timers that end in StopAndDestroy and IsPlaying(true), and both of those go
// through the same IsPlaying switch.
void FXUtils::Reflect(TypeBuilder<FXUtils>& t) {
    t.Field(CUFF_MEMBER(FXUtils, enablePlaybackControl))
        .Field(CUFF_MEMBER(FXUtils, gameObjects))
        .Field(CUFF_MEMBER(FXUtils, particleSystems))
        .Field(CUFF_MEMBER(FXUtils, isPlaying))
        .Field(CUFF_MEMBER(FXUtils, enableAutoDestroy))
        .Field(CUFF_MEMBER(FXUtils, autoDestroyTime))
        .Field(CUFF_MEMBER(FXUtils, autoDestroyDelay))
        .Field(CUFF_MEMBER(FXUtils, enableAutoEnable))
        .Field(CUFF_MEMBER(FXUtils, autoEnableTime))
        .Method(CUFF_MEMBER(FXUtils, PlayOnce))
        .Method("Destroy", &FXUtils::StopAndDestroy)
        .Method("IsPlaying", static_cast<void (FXUtils::*)(bool)>(&FXUtils::IsPlaying));
}

// An effect meant to start by timer must be authored with isPlaying false; otherwise the timer's
// IsPlaying(true) is no change and returns here.
void FXUtils::IsPlaying(bool v) {
    if (v == isPlaying) return;
    isPlaying = v;
    for (const auto& ref : gameObjects)
        if (GameObject* go = ref.get()) go->SetActive(v);
    for (const auto& ref : particleSystems)
        if (ParticleSystem* ps = ref.get()) ps->emission.enabled = v;
}

void FXUtils::PlayOnce() {
    for (const auto& ref : particleSystems)
        if (ParticleSystem* ps = ref.get()) ps->Play();
}

void FXUtils::StopAndDestroy() {
    IsPlaying(false);
    // Emission is already off, so the delay gives particles still in the air time to fade before
    // the object goes.
    world().Destroy(gameObject(), autoDestroyDelay);
}

void FXUtils::Update() {
    const float dt = Time::deltaTime();
    if (enableAutoDestroy && autoDestroyTime > 0) {
        autoDestroyTimer_ += dt;
        // With a time of 2 and frames of 0.5 seconds this fires on the fourth frame. A time of 0
        // or less never fires.
        if (autoDestroyTimer_ >= autoDestroyTime) {
            StopAndDestroy();
            // Without this the removal would be requested again on each frame of the delay.
            enableAutoDestroy = false;
        }
    }
    if (enableAutoEnable && autoEnableTime > 0) {
        autoEnableTimer_ += dt;
        if (autoEnableTimer_ >= autoEnableTime) {
            IsPlaying(true);
            enableAutoEnable = false;
        }
    }
}

}  // namespace cuff
