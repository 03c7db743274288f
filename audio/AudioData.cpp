// AudioData: random draws and the play shortcuts.
#include "audio/AudioData.h"

#include "audio/AudioManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

using namespace engine;

namespace cuff {

// Draws a sound's clip, volume, pitch and delay at random, and forwards plays to the AudioManager.
// The draws change nothing in the asset, so two reads may differ and a caller that needs one value
// twice must keep it.
Ref<AudioClip> AudioData::Clip() const {
    if (clips.empty()) return {};
    return clips[Random::Cosmetic().Range(0, static_cast<int>(clips.size()))];
}

float AudioData::Volume() const {
    // With volume 0.9 and variant 0.2 the draw lies between 0.7 and 1.1, and anything above 1
    // becomes 1.
    return Mathf::Clamp01(volume + Random::Cosmetic().Range(-volumeVariant, volumeVariant));
}

float AudioData::Pitch() const { return pitch + Random::Cosmetic().Range(-pitchVariant, pitchVariant); }

float AudioData::Delay() const { return Random::Cosmetic().Range(delay.x, delay.y); }

Ref<AudioUnit> AudioData::Play() {
    AudioManager* m = AudioManager::Instance();
    return m ? m->Play(this) : Ref<AudioUnit>();
}

Ref<AudioUnit> AudioData::Play(const Vector3& position) { return Play(position, 1.0f); }

Ref<AudioUnit> AudioData::Play(const Vector3& position, float v) {
    AudioManager* m = AudioManager::Instance();
    return m ? m->Play(this, position, v) : Ref<AudioUnit>();
}

}  // namespace cuff
