// AudioData: a sound definition data asset. Interchangeable clips with a base volume and pitch,
// random variations of both, the mixer group it plays through, looping, a random start offset, a
// random start delay, fade times and how positional it sounds. Play hands it to the AudioManager.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class AudioUnit;

class AudioData : public engine::Asset {
public:
    // The groups the game's mixer offers, which the manager's volume settings address.
    enum class MixerGroup { SoundFX = 0, Music = 1, UI = 2, Env = 3, OverlayMusic = 4 };

    std::vector<engine::Ref<engine::AudioClip>> clips;
    float volume = 1.0f;
    float volumeVariant = 0.0f;
    float pitch = 1.0f;
    float pitchVariant = 0.0f;
    engine::AudioMixerGroup mixerGroup;
    bool loop = false;
    bool randomStartPos = false;
    engine::Vector2 delay{0, 0};  // seconds: x shortest, y longest
    engine::Vector2 fade{0, 0};   // seconds: x fade-in, y fade-out; 0 = none
    float spatialBlend = 1.0f;

    // Each read draws anew.
    engine::Ref<engine::AudioClip> Clip() const;  // none when there are no clips
    float Volume() const;                         // volume +- volumeVariant, clamped to 0..1
    float Pitch() const;                          // pitch +- pitchVariant, not clamped
    float Delay() const;                          // between delay.x and delay.y

    // Through AudioManager::Instance(); none when there is no service.
    engine::Ref<AudioUnit> Play();
    engine::Ref<AudioUnit> Play(const engine::Vector3& position);
    engine::Ref<AudioUnit> Play(const engine::Vector3& position, float volume);

    static void Reflect(engine::TypeBuilder<AudioData>& t) {
        t.Field(CUFF_MEMBER(AudioData, clips))
            .Field(CUFF_MEMBER(AudioData, volume))
            .Field(CUFF_MEMBER(AudioData, volumeVariant))
            .Field(CUFF_MEMBER(AudioData, pitch))
            .Field(CUFF_MEMBER(AudioData, pitchVariant))
            .Field(CUFF_MEMBER(AudioData, mixerGroup))
            .Field(CUFF_MEMBER(AudioData, loop))
            .Field(CUFF_MEMBER(AudioData, randomStartPos))
            .Field(CUFF_MEMBER(AudioData, delay))
            .Field(CUFF_MEMBER(AudioData, fade))
            .Field(CUFF_MEMBER(AudioData, spatialBlend))
            .Call("Play", engine::CallArg::Kind::None,
                  [](AudioData& d, const engine::CallArg&) { d.Play(); });
    }
};

CUFF_ENUM_NAMES(AudioData::MixerGroup, SoundFX, Music, UI, Env, OverlayMusic)

}  // namespace cuff
