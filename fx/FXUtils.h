// FXUtils: the playback control on an effect's root. Switches its listed child objects and
// particle emission on and off as one (IsPlaying), replays the particles (PlayOnce), and can start
// the effect after a wait or stop it and remove its object after a wait. Both timers count game
// time from the first frame (or from when their flag is set), only while the component is enabled;
// each fires once, and setting its flag again re-arms it without resetting the timer.
//
// The stop-and-remove is `StopAndDestroy()` in code, so the name does not hide the engine's
// Destroy for code in or around this class; scene events call it by its data name "Destroy".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class ParticleSystem;
}

namespace cuff {

class FXUtils : public engine::Component {
public:
    bool enablePlaybackControl = false;  // authored; nothing reads it
    std::vector<engine::Ref<engine::GameObject>> gameObjects;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    bool enableAutoDestroy = false;
    float autoDestroyTime = 0;   // seconds of game time before the stop
    float autoDestroyDelay = 0;  // seconds between the stop and the removal
    bool enableAutoEnable = false;
    float autoEnableTime = 0;

    bool IsPlaying() const { return isPlaying; }
    // Only a change does anything: on shows the objects and starts emission, off hides and stops.
    void IsPlaying(bool v);
    void PlayOnce();
    // Stops the effect, then removes its object autoDestroyDelay seconds of game time later.
    void StopAndDestroy();

    float autoDestroyTimer() const { return autoDestroyTimer_; }
    float autoEnableTimer() const { return autoEnableTimer_; }

    static void Reflect(engine::TypeBuilder<FXUtils>& t);

protected:
    void Update() override;

private:
    bool isPlaying = true;
    float autoDestroyTimer_ = 0;
    float autoEnableTimer_ = 0;
};

}  // namespace cuff
