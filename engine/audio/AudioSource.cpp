// AudioSource: component settings forwarded to a Voice made on first need.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Holds the playback settings itself and makes a Voice only when a play or a playhead change needs
// one. Setters store their value and forward it if a voice exists, while each play pushes the full
// set again, since the mixer group and position may have changed meanwhile. Disabling stops the
// voice but keeps it; ReleaseVoice drops it and may run twice, from OnDestroy and the destructor,
// the second time finding nothing to release.
AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::ReleaseVoice() {
    // Unregistered while the voice still exists, because SyncPosition uses voice_ without a check.
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    voice_.reset();
}

bool AudioSource::EnsureVoice() {
    if (voice_) return true;
    if (!gameObject() || !gameObject()->world()) return false;
    system_ = &AudioSystem::Of(*gameObject()->world());
    voice_ = std::make_unique<Voice>(system_->device());
    system_->Register(this);
    // The clip goes in before the remembered start frame, which would otherwise be clamped without
    // it. From then on the voice holds the playhead and startSample_ is spent.
    PushClip();
    voice_->timeSamples(startSample_);
    startSample_ = 0;
    return true;
}

void AudioSource::PushClip() {
    const AudioClip* c = clip_.get();
    voice_->clip(c ? c->data() : nullptr);
}

void AudioSource::PushSettings() {
    PushClip();
    voice_->volume(volume_);
    voice_->pitch(pitch_);
    voice_->loop(loop_);
    voice_->spatialBlend(spatialBlend_);
    int group = -1;
    if (AudioMixer* m = output_.audioMixer.get()) {
        group = m->DeviceGroup(output_.name);
        // DeviceGroup also gives -1 when no device is open, so GroupIndex is asked too: only a
        // name the mixer lacks is warned about, once until the output is reassigned.
        if (group < 0 && m->GroupIndex(output_.name) < 0 && !warnedGroup_) {
            warnedGroup_ = true;
            Log::Warning("audio: " + gameObject()->name() + ": mixer \"" + m->name() + "\" has no group \"" +
                         output_.name + "\"; playing without a group");
        }
    }
    voice_->outputGroup(group);
    voice_->position(transform().position());
}

void AudioSource::clip(const Ref<AudioClip>& c) {
    clip_ = c;
    if (voice_) PushClip();
}

void AudioSource::volume(float v) {
    // NaN becomes 0, since std::clamp would pass it on unchanged.
    volume_ = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    if (voice_) voice_->volume(volume_);
}

void AudioSource::pitch(float p) {
    if (std::isnan(p)) return;
    pitch_ = p;
    if (voice_) voice_->pitch(p);
}

void AudioSource::loop(bool on) {
    loop_ = on;
    if (voice_) voice_->loop(on);
}

void AudioSource::spatialBlend(float b) {
    spatialBlend_ = std::clamp(std::isnan(b) ? 0.0f : b, 0.0f, 1.0f);
    if (voice_) voice_->spatialBlend(spatialBlend_);
}

void AudioSource::outputAudioMixerGroup(const AudioMixerGroup& g) {
    output_ = g;
    warnedGroup_ = false;
    // An idle voice can wait, as the next play pushes the group anyway.
    if (voice_ && voice_->isPlaying()) PushSettings();
}

int AudioSource::timeSamples() const { return voice_ ? voice_->timeSamples() : startSample_; }

void AudioSource::timeSamples(int frame) {
    if (!EnsureVoice()) {
        startSample_ = std::max(0, frame);
        return;
    }
    PushClip();  // the playhead is clamped to the clip the voice holds
    voice_->timeSamples(frame);
}

float AudioSource::time() const {
    if (voice_) return voice_->time();
    const AudioClip* c = clip_.get();
    // Before a voice exists the time comes from the remembered frame: 24000 at 48000 Hz gives 0.5
    // s.
    return c && c->frequency() > 0 ? static_cast<float>(startSample_) / c->frequency() : 0.0f;
}

void AudioSource::time(float seconds) {
    const AudioClip* c = clip_.get();
    if (!c || std::isnan(seconds) || c->frequency() <= 0) return;
    // Rounds to the nearest frame, so a small float error does not land one frame early.
    timeSamples(static_cast<int>(std::lround(seconds * c->frequency())));
}

bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    // The enabled test comes first, so a disabled source does not create a voice just to stay
    // quiet.
    if (!isActiveAndEnabled() || !EnsureVoice()) return;
    PushSettings();
    // Zero, negative and NaN delays all fail this test and play at once.
    if (seconds > 0.0f)
        voice_->PlayDelayed(seconds);
    else
        voice_->Play();
}

void AudioSource::Stop() {
    if (voice_) voice_->Stop();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::SyncPosition() {
    // A source with no spatial blend skips the per-move update; its position is still set at each
    // play.
    if (spatialBlend_ <= 0.0f || !enabled()) return;
    Vector3 p = transform().position();
    if (p != voice_->position()) voice_->position(p);
}

}  // namespace engine
