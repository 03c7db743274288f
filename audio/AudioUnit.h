// AudioUnit: one pooled voice of the AudioManager, on an object that also carries an
// engine::AudioSource. It plays one sound at a time with its own volume and pitch, may follow a
// transform, fades in and out, and hands itself back to the pool when it has finished.
//
// Clocks: everything here is game time (the scaled frame time), as are the source's start delays.
#pragma once

#include "audio/AudioData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

class AudioManager;

class AudioUnit : public engine::Component {
public:
    int id = -1;
    engine::Ref<cuff::AudioData> audioData;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> target;
    float volume = 1.0f;
    float dataVolume = 1.0f;
    float fadeVolumeMultiplier = 1.0f;
    float pitch = 1.0f;
    float dataPitch = 1.0f;
    float playingTimer = 0.0f;
    float fadingOutTimer = 0.0f;
    bool isFadingOut = false;
    float curDelay = 0.0f;

    // Writing prepares the voice for that sound: draws its volume and pitch, sets the source's
    // clip, pitch, looping, spatial blend, group and start sample.
    const engine::Ref<cuff::AudioData>& AudioData() const { return audioData; }
    void AudioData(const engine::Ref<cuff::AudioData>& data);
    engine::AudioSource* AudioSource();  // looked up on first use, then kept
    engine::Transform* Target() const { return target.get(); }
    void Target(engine::Transform* t) { target = t; }
    float Volume() const { return volume; }
    void Volume(float v);  // source volume = fadeVolumeMultiplier x dataVolume x v
    float Pitch() const { return pitch; }
    void Pitch(float v);  // source pitch = dataPitch x v
    engine::Vector3 Position() const;
    void Position(const engine::Vector3& p);
    bool IsPlaying();
    void IsPlaying(bool play);
    void Play() { IsPlaying(true); }
    void Stop() { IsPlaying(false); }

    // Waiting in the pool; a stop on a voice in the pool does nothing.
    bool isIdle() const { return idle_; }
    // Game time at which a one-shot play is released; < 0 when none is due.
    double finishTime() const { return finishAt_; }

    static void Reflect(engine::TypeBuilder<AudioUnit>& t) {
        t.Method(CUFF_MEMBER(AudioUnit, Play)).Method(CUFF_MEMBER(AudioUnit, Stop));
    }

protected:
    void Update() override;

private:
    friend class AudioManager;
    // Release: back to the pool (or destroyed when recycling is off). Idempotent.
    void OnAudioFinishPlaying();
    AudioManager* Service() const;
    void ApplyVolume();

    engine::Ref<AudioManager> manager_;  // the service that made this voice
    bool idle_ = false;
    bool released_ = false;  // destroyed for good (recycling off)
    double finishAt_ = -1.0;
};

}  // namespace cuff
