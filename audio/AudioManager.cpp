// AudioManager: the service instance, the voice pool, plays, the play queue and volume settings.
#include "audio/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"

using namespace engine;

namespace cuff {

// Hands out pooled voices to play sounds, spaces out queued plays and turns volume settings into
// mixer levels. The Play overloads lead to the one with a position, which takes a voice from
// GetIdleAudioUnit, sets it up and starts it; Release puts a voice back in the pool. PlayQueued
// only stores a request, and Update later passes it to that same Play. The instance is created
// from a template on first use if none exists.
Ref<AudioManager> AudioManager::instance;

AudioManager* AudioManager::Instance() {
    if (AudioManager* m = instance.get()) return m;
    GameObject* tpl = Resources::RequireTemplate(kTemplateName);
    if (!tpl) return nullptr;
    GameObject* go = engine::Instantiate(tpl);
    AudioManager* m = go ? go->GetComponent<AudioManager>() : nullptr;
    if (!m) {
        Log::Error(std::string(kTemplateName) + ": the template has no AudioManager");
        if (go) World::Current().Destroy(go);
        return nullptr;
    }
    // Awake sets this as well; assigning it here means later calls find the manager without
    // relying on when Awake runs.
    instance = m;
    return m;
}

void AudioManager::Awake() {
    instance = this;
    idleAudioUnits.clear();
}

AudioUnit* AudioManager::GetIdleAudioUnit() {
    // With recycling off the idle queue is never read, so each play instantiates a new voice,
    // though Release still queues the old ones.
    if (enableRecycle) {
        while (!idleAudioUnits.empty()) {
            Ref<AudioUnit> unit = idleAudioUnits.front();
            idleAudioUnits.pop_front();
            if (AudioUnit* u = unit.get()) {  // skips a voice destroyed while it waited
                u->idle_ = false;
                return u;
            }
        }
    }
    GameObject* tpl = audioUnitPrefab.get();
    GameObject* go = tpl ? engine::Instantiate(tpl) : nullptr;
    AudioUnit* u = go ? go->GetComponent<AudioUnit>() : nullptr;
    if (!u) {
        // Every play would fail the same way, so the error is logged for the first one only.
        if (!warnedPrefab_) {
            warnedPrefab_ = true;
            Log::Error("AudioManager: audioUnitPrefab is missing or has no AudioUnit; no sound plays");
        }
        if (go) world().Destroy(go);
        return nullptr;
    }
    u->manager_ = this;
    audioUnits.push_back(u);
    return u;
}

void AudioManager::Release(AudioUnit& unit) {
    unit.idle_ = true;
    // Voices join at the back and are taken from the front, so the one idle longest is reused
    // first.
    idleAudioUnits.push_back(&unit);
    if (Transform* area = idleArea.get()) unit.transform().SetParent(area, true);
}

Ref<AudioUnit> AudioManager::Play(cuff::AudioData* audioData, const Vector3& position, float volume) {
    if (!audioData) return {};
    AudioUnit* unit = GetIdleAudioUnit();
    if (!unit) return {};
    unit->AudioData(Ref<cuff::AudioData>(audioData));
    unit->Volume(volume);
    unit->Position(position);
    // Started last, once the sound, volume and position have been handed over.
    unit->IsPlaying(true);
    // Counted only when a voice was found, under the full resource name; FillGameReport later sums
    // the counts by the part after the last slash.
    ++plays[audioData->resourceName()];
    return unit;
}

Ref<AudioUnit> AudioManager::Play(cuff::AudioData* audioData, float volume) {
    return Play(audioData, Vector3::zero(), volume);
}

Ref<AudioUnit> AudioManager::Play(cuff::AudioData* audioData) {
    return Play(audioData, Vector3::zero(), 1.0f);
}

Ref<AudioUnit> AudioManager::Play(const std::string& name) {
    AudioCategory* c = category.get();
    return c ? Play((*c)[name]) : Ref<AudioUnit>();
}

void AudioManager::PlayQueued(const Vector3& position, cuff::AudioData* audioData, float volume) {
    // "More than": the queue holds at most playQueueMaxLength + 1 waiting plays.
    if (static_cast<int>(playQueue.size()) > playQueueMaxLength) return;
    // The z coordinate is dropped here and Update puts 0 in its place: a play queued at (1, 2, 3)
    // sounds at (1, 2, 0).
    playQueue.push_back({Vector2(position.x, position.y), Ref<cuff::AudioData>(audioData), volume});
}

void AudioManager::Update() {
    // The timer stands still while nothing waits. As it restarts from 0 after a queued play, a
    // sound queued long afterwards still waits a full gap.
    if (playQueue.empty()) return;
    playQueueTimer += Time::deltaTime();
    // A little slack for float sums: ten 0.02 s frames make a 0.2 s gap, not eleven.
    if (playQueueTimer < playQueueGap - 1e-5f) return;
    playQueueTimer = 0;
    // Copied before the pop, which destroys the front entry.
    PlayQueueInfo next = playQueue.front();
    playQueue.pop_front();
    Play(next.audioData.get(), Vector3(next.pos.x, next.pos.y, 0), next.volume);
}

// Linear in decibels, not in amplitude: 0 gives -70 dB, 0.5 gives -35 dB and 1 gives 0 dB, the
// unchanged level.
float AudioManager::ToDecibels(float setting) { return Mathf::Lerp(-70.0f, 0.0f, setting); }

void AudioManager::SetParameters(const char* a, const char* b, float setting) {
    AudioMixer* mixer = audioMixer.get();
    // Without a mixer nothing is applied, but the callers have already stored the setting in their
    // own field.
    if (!mixer) return;
    float dB = ToDecibels(setting);
    mixer->SetFloat(a, dB);
    if (b) mixer->SetFloat(b, dB);
}

void AudioManager::MusicVolume(float v) {
    musicVolume = v;
    SetParameters("Music Volume", "Overlay Music Volume", v);
}

void AudioManager::SfxVolume(float v) {
    sfxVolume = v;
    SetParameters("Sound FX Volume", "UI Volume", v);
}

void AudioManager::EnvVolume(float v) {
    envVolume = v;
    SetParameters("Env Volume", nullptr, v);
}

}  // namespace cuff
