// AudioSource: a component that plays one clip at a time through the world's audio device, at its
// object's position. Settings may change at any time, also while it plays. Disabling the component
// (or deactivating its object) stops the sound; a disabled source does not start.
//
// Clocks: a PlayDelayed delay counts in game time, as does a silent device's playhead; on a real
// device the playhead is the device's.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const Ref<AudioClip>& clip() const { return clip_; }
    void clip(const Ref<AudioClip>& c);  // a new clip stops the source
    float volume() const { return volume_; }
    void volume(float v);  // clamped to [0, 1]
    // Playback speed factor. There is no reverse playback: a negative pitch plays forward at |pitch|.
    float pitch() const { return pitch_; }
    void pitch(float p);
    bool loop() const { return loop_; }
    void loop(bool on);
    // 0: flat (2D), heard as if at the listener. 1: fully positional at the object. Between: blends.
    float spatialBlend() const { return spatialBlend_; }
    void spatialBlend(float b);  // clamped to [0, 1]
    // The mixer group whose gain applies; an empty reference bypasses the groups.
    const AudioMixerGroup& outputAudioMixerGroup() const { return output_; }
    void outputAudioMixerGroup(const AudioMixerGroup& g);

    // Playhead in frames of the clip. Written while stopped: where the next play starts.
    int timeSamples() const;
    void timeSamples(int frame);
    float time() const;  // seconds of the clip
    void time(float seconds);

    // True while playing and while waiting out a PlayDelayed delay.
    bool isPlaying() const;

    void Play();
    void PlayDelayed(float seconds);  // game time
    void Stop();

    // The voice behind the source (none until the first play or playhead write); for tests and tools.
    const Voice* voice() const { return voice_.get(); }

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip_)
            .Field("volume", &AudioSource::volume_)
            .Field("pitch", &AudioSource::pitch_)
            .Field("loop", &AudioSource::loop_)
            .Field("spatialBlend", &AudioSource::spatialBlend_)
            .Field("outputAudioMixerGroup", &AudioSource::output_)
            .Method(CUFF_MEMBER(AudioSource, Play))
            .Method(CUFF_MEMBER(AudioSource, PlayDelayed))
            .Method(CUFF_MEMBER(AudioSource, Stop));
    }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool EnsureVoice();
    void PushSettings();
    void PushClip();
    void ReleaseVoice();
    void SyncPosition();  // the system, each frame

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    AudioMixerGroup output_;
    int startSample_ = 0;  // until a voice exists
    std::unique_ptr<Voice> voice_;
    AudioSystem* system_ = nullptr;
    bool warnedGroup_ = false;
};

}  // namespace engine
