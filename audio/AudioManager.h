// AudioManager: the game's sound service. Turns an AudioData into a playing pooled voice
// (AudioUnit), keeps finished voices in a first-in first-out pool, offers a throttled play queue
// and maps the user's volume settings onto the mixer's exposed parameters in decibels.
//
// One per running scene: made on first use from the "SYS Audio Manager" template and destroyed
// with the scene (with its voices); the next use after a scene load makes a fresh one.
// Clocks: the play queue counts the scaled frame time.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioCategory.h"
#include "audio/AudioData.h"
#include "audio/AudioUnit.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"

namespace cuff {

class AudioManager : public engine::Component {
public:
    static constexpr float AUDIO_RANGE_MAX = 40.0f;
    static constexpr float AUDIO_RANGE_MAX_SQUARE = 1600.0f;
    static constexpr const char* kTemplateName = "SYS Audio Manager";

    struct PlayQueueInfo {
        engine::Vector2 pos;  // x and y of the requested position; z is not kept
        engine::Ref<cuff::AudioData> audioData;
        float volume = 1.0f;
    };

    static engine::Ref<AudioManager> instance;

    engine::Ref<AudioCategory> category;
    bool enableRecycle = true;
    engine::Ref<engine::Transform> playingArea;
    engine::Ref<engine::Transform> idleArea;
    engine::Ref<engine::AudioMixer> audioMixer;
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    float envVolume = 1.0f;
    engine::Ref<engine::GameObject> audioUnitPrefab;
    std::vector<engine::Ref<AudioUnit>> audioUnits;     // every voice made, in order of creation
    std::deque<engine::Ref<AudioUnit>> idleAudioUnits;  // the pool, first in first out
    float playQueueGap = 0.1f;
    int playQueueMaxLength = 8;
    std::deque<PlayQueueInfo> playQueue;
    float playQueueTimer = 0.0f;
    int audioID = 0;
    // How often each sound has started on this service, by resource name (what a run has sounded
    // like, for the run report).
    std::map<std::string, int> plays;

    // The service; made from the template on first use. None (and one error line) when the
    // template cannot be loaded.
    static AudioManager* Instance();

    // None when the sound is missing (no voice is taken).
    engine::Ref<AudioUnit> Play(cuff::AudioData* audioData, const engine::Vector3& position, float volume);
    engine::Ref<AudioUnit> Play(cuff::AudioData* audioData, float volume);
    engine::Ref<AudioUnit> Play(cuff::AudioData* audioData);
    engine::Ref<AudioUnit> Play(const std::string& name);  // through the catalogue
    // Plays later, one per playQueueGap at most; dropped when more than playQueueMaxLength wait.
    void PlayQueued(const engine::Vector3& position, cuff::AudioData* audioData, float volume);

    // 0..1 settings; writing sets the exposed parameters to -70 dB at 0 up to 0 dB at 1.
    float MusicVolume() const { return musicVolume; }
    void MusicVolume(float v);  // "Music Volume", "Overlay Music Volume"
    float SfxVolume() const { return sfxVolume; }
    void SfxVolume(float v);  // "Sound FX Volume", "UI Volume"
    float EnvVolume() const { return envVolume; }
    void EnvVolume(float v);  // "Env Volume"
    static float ToDecibels(float setting);

    static void Reflect(engine::TypeBuilder<AudioManager>& t) {
        t.Field(CUFF_MEMBER(AudioManager, category))
            .Field(CUFF_MEMBER(AudioManager, enableRecycle))
            .Field(CUFF_MEMBER(AudioManager, playingArea))
            .Field(CUFF_MEMBER(AudioManager, idleArea))
            .Field(CUFF_MEMBER(AudioManager, audioMixer))
            .Field(CUFF_MEMBER(AudioManager, musicVolume))
            .Field(CUFF_MEMBER(AudioManager, sfxVolume))
            .Field(CUFF_MEMBER(AudioManager, envVolume))
            .Field(CUFF_MEMBER(AudioManager, audioUnitPrefab))
            .Field(CUFF_MEMBER(AudioManager, playQueueGap))
            .Field(CUFF_MEMBER(AudioManager, playQueueMaxLength)).Range(0, 1000)
            .Method("MusicVolume", static_cast<void (AudioManager::*)(float)>(&AudioManager::MusicVolume))
            .Method("SfxVolume", static_cast<void (AudioManager::*)(float)>(&AudioManager::SfxVolume))
            .Method("EnvVolume", static_cast<void (AudioManager::*)(float)>(&AudioManager::EnvVolume))
            .Method("Play",
                    static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::PlayByName));
    }

protected:
    void Awake() override;
    void Update() override;

private:
    friend class AudioUnit;
    AudioUnit* GetIdleAudioUnit();
    int NextAudioID() { return ++audioID; }
    void PlayByName(const std::string& name) { Play(name); }
    void SetParameters(const char* a, const char* b, float setting);
    void Release(AudioUnit& unit);  // the pool side of a voice's release

    bool warnedPrefab_ = false;
};

}  // namespace cuff
