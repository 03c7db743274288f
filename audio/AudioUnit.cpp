// AudioUnit: prepare, play, stop, fades and release of one pooled voice.
#include "audio/AudioUnit.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace cuff {

namespace {
// A zero pitch makes no progress through the clip; schedule its release as if it crawled at
// this speed rather than never.
constexpr float kSlowestPitch = 0.01f;
}  // namespace

engine::AudioSource* AudioUnit::AudioSource() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    return audioSource.get();
}

AudioManager* AudioUnit::Service() const {
    // A voice belongs to the service that made it; one made by hand answers to the current one.
    if (manager_.lifeBlock()) return manager_.get();
    return AudioManager::instance.get();
}

void AudioUnit::ApplyVolume() {
    if (engine::AudioSource* src = AudioSource()) src->volume(fadeVolumeMultiplier * dataVolume * volume);
}

void AudioUnit::AudioData(const Ref<cuff::AudioData>& data) {
    audioData = data;
    cuff::AudioData* d = data.get();
    engine::AudioSource* src = AudioSource();
    if (!d || !src) return;
    dataVolume = d->Volume();
    dataPitch = d->Pitch();
    Ref<AudioClip> clip = d->Clip();
    src->clip(clip);
    src->pitch(pitch * dataPitch);
    src->loop(d->loop);
    src->spatialBlend(d->spatialBlend);
    src->outputAudioMixerGroup(d->mixerGroup);
    int start = 0;
    if (d->randomStartPos && clip) start = static_cast<int>(std::floor(Random::Cosmetic().value() * clip->samples()));
    src->timeSamples(start);
    if (d->fade.x > 0) fadeVolumeMultiplier = 0;
}

void AudioUnit::Volume(float v) {
    volume = v;
    ApplyVolume();
}

void AudioUnit::Pitch(float v) {
    pitch = v;
    if (engine::AudioSource* src = AudioSource()) src->pitch(dataPitch * v);
}

Vector3 AudioUnit::Position() const { return transform().position(); }

void AudioUnit::Position(const Vector3& p) { transform().position(p); }

bool AudioUnit::IsPlaying() {
    engine::AudioSource* src = AudioSource();
    return src && src->isPlaying();
}

void AudioUnit::IsPlaying(bool play) {
    // A voice in the pool is only played once the service has taken it out again; a stale
    // caller's play or stop would make two plays share it.
    if (idle_ || released_) return;
    cuff::AudioData* d = audioData.get();
    engine::AudioSource* src = AudioSource();
    if (!play) {
        if (d && d->fade.y > 0) {
            fadingOutTimer = 0;
            isFadingOut = true;
        } else {
            OnAudioFinishPlaying();
            if (src) src->Stop();
        }
        return;
    }
    if (!d || !src) return;
    playingTimer = 0;
    fadingOutTimer = 0;
    isFadingOut = false;  // a replay of a fading voice starts afresh
    fadeVolumeMultiplier = d->fade.x > 0 ? 0.0f : 1.0f;
    Volume(volume);
    curDelay = d->Delay();
    src->enabled(true);
    src->PlayDelayed(curDelay);
    if (!src->loop()) {
        // Released once the clip has run at the speed it plays (the length over |pitch|), after
        // the start delay.
        const AudioClip* clip = src->clip().get();
        float length = clip ? clip->length() : 0.0f;
        float speed = std::max(std::fabs(src->pitch()), kSlowestPitch);
        finishAt_ = world().time().time + curDelay + length / speed;
    } else {
        finishAt_ = -1.0;
    }
    if (AudioManager* svc = Service())
        if (Transform* area = svc->playingArea.get()) transform().SetParent(area, true);
}

void AudioUnit::OnAudioFinishPlaying() {
    if (idle_ || released_) return;  // released already: never into the pool twice
    finishAt_ = -1.0;
    engine::AudioSource* src = AudioSource();
    AudioManager* svc = Service();
    if (!svc || !svc->enableRecycle) {
        released_ = true;
        if (src) src->Stop();
        world().Destroy(gameObject());
        return;
    }
    target.reset();
    id = -1;
    dataPitch = 1;
    volume = 1;
    dataVolume = 1;
    fadeVolumeMultiplier = 1;
    pitch = 1;
    isFadingOut = false;
    curDelay = 0;
    if (src) src->enabled(false);
    svc->Release(*this);
}

void AudioUnit::Update() {
    if (idle_ || released_) return;
    engine::AudioSource* src = AudioSource();
    cuff::AudioData* d = audioData.get();
    if (src && d) {
        float dt = Time::deltaTime();
        bool playing = src->isPlaying();
        if (playing) {
            playingTimer += dt;
            if (Transform* t = target.get()) transform().position(t->position());
            if (d->fade.x > 0) {
                // Counted from the sound's start, not from the request: a delayed sound starts silent.
                float sinceStart = playingTimer - curDelay;
                if (sinceStart < d->fade.x) {
                    fadeVolumeMultiplier = std::max(0.0f, sinceStart) / d->fade.x;
                    ApplyVolume();
                } else if (fadeVolumeMultiplier < 1 && !isFadingOut) {
                    fadeVolumeMultiplier = 1;  // the last step lands on full level
                    ApplyVolume();
                }
            }
        }
        const AudioClip* clip = src->clip().get();
        if (d->fade.y > 0 && !src->loop() && clip && playing) {
            // Real seconds left: clip seconds over the speed it plays at.
            float speed = std::max(std::fabs(src->pitch()), kSlowestPitch);
            if ((clip->length() - src->time()) / speed <= d->fade.y) isFadingOut = true;
        }
        if (isFadingOut && d->fade.y > 0) {
            if (!playing) {
                // Nothing left to fade (the source has ended or never started): release now.
                OnAudioFinishPlaying();
                if (src) src->Stop();
                return;
            }
            fadingOutTimer += dt;
            fadeVolumeMultiplier = std::max(0.0f, (d->fade.y - fadingOutTimer) / d->fade.y);
            ApplyVolume();
            if (fadingOutTimer >= d->fade.y) {
                fadingOutTimer = 0;
                isFadingOut = false;
                OnAudioFinishPlaying();
                src->Stop();
                return;
            }
        }
    }
    if (finishAt_ >= 0 && world().time().time >= finishAt_ - 1e-6) OnAudioFinishPlaying();
}

}  // namespace cuff
