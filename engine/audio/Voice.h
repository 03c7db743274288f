// Voice: one playing sound on the audio device (a library source on a real device, a game-time
// playhead on a silent one). Made once and reused for many plays, so pools of voices are cheap.
//
// Clocks: delays count in game time, advanced by AudioDevice::Update(dt). On a real device the
// playhead is the device's; on a silent device it advances by dt * |pitch| in Update.
#pragma once

#include <memory>

#include "engine/core/Vector3.h"

namespace engine {

class AudioClipData;
class AudioDevice;

class Voice {
public:
    explicit Voice(AudioDevice& device);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Changing the clip stops the voice.
    void clip(std::shared_ptr<AudioClipData> c);
    const std::shared_ptr<AudioClipData>& clip() const { return clip_; }

    float volume() const { return volume_; }
    void volume(float v);  // clamped to [0, 1]
    // There is no reverse playback: a negative pitch plays forward at |pitch| (logged once per voice).
    float pitch() const { return pitch_; }
    void pitch(float p);
    bool loop() const { return loop_; }
    void loop(bool on);
    // 0: flat, heard as if at the listener (no panning, no distance loss). 1: fully at `position`.
    // Between: the sound is placed on the line from the listener to `position`, at that fraction,
    // so panning and distance loss grow together with the blend.
    float spatialBlend() const { return spatialBlend_; }
    void spatialBlend(float b);  // clamped to [0, 1]
    Vector3 position() const { return position_; }
    void position(const Vector3& p);  // world space
    // Index into the device's mixer; -1 (default) bypasses the groups.
    int outputGroup() const { return outputGroup_; }
    void outputGroup(int group);

    // Playhead in frames of the clip. Set while stopped: where the next Play starts (then back to 0).
    // Set while playing or paused: seeks.
    int timeSamples() const;
    void timeSamples(int frame);
    float time() const;  // seconds of the clip
    void time(float seconds);

    // True while playing, while paused, and while waiting out a PlayDelayed delay.
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused || state_ == State::PausedWaiting; }
    // Effective gain sent to the device: volume x the group's linear gain.
    float effectiveGain() const;

    void Play();
    // Starts after `seconds` of game time. When the frame step overshoots the moment, the voice
    // starts that much into the clip, so it stays where it would have been.
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();

private:
    friend class AudioDevice;
    enum class State { Stopped, Waiting, Playing, Paused, PausedWaiting };

    void Tick(float dt);
    void StartNow(double lateSeconds);
    void ApplyGain();
    void ApplyPosition();
    void ApplySourceParams();
    void ReleaseSource();  // device closing
    void Detached();       // device destroyed
    bool EnsureSource();
    void RefreshState() const;
    bool live() const;
    bool sounding() const;

    AudioDevice* device_;
    std::shared_ptr<AudioClipData> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    Vector3 position_;
    int outputGroup_ = -1;
    int startFrame_ = 0;  // for the next Play
    mutable State state_ = State::Stopped;
    double delayLeft_ = 0.0;
    double playhead_ = 0.0;  // seconds of clip; silent device only
    unsigned int source_ = 0;
    unsigned int boundBuffer_ = 0;
    bool warnedPitch_ = false;
};

}  // namespace engine
