// AudioRig: the smallest sound service built in code: a world with an audio system (silent or
// loopback), a voice template, an AudioManager with playing and idle areas and a mixer, and helpers
// to make clips and sound definitions.
#pragma once

#include <memory>
#include <vector>

#include "audio/AudioData.h"
#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "audio/AudioUnit.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

namespace audiotest {

constexpr float kFrame = 0.02f;

struct AudioRig {
    explicit AudioRig(engine::AudioDeviceMode mode = engine::AudioDeviceMode::Silent) {
        cuff::RegisterAudioGameTypes();
        system = world.AddSystem(std::make_unique<engine::AudioSystem>(mode));
        mixer = Adopt(engine::AudioMixer::Standard());
        engine::GameObject* voice = world.CreateTemplateObject("voice");
        voice->AddComponent<engine::AudioSource>();
        voice->AddComponent<cuff::AudioUnit>();
        engine::GameObject* root = world.CreateGameObject("SYS Audio Manager");
        engine::Transform* playing = &world.CreateGameObject("Playing", &root->transform())->transform();
        engine::Transform* idle = &world.CreateGameObject("Idle", &root->transform())->transform();
        manager = root->AddComponent<cuff::AudioManager>();
        manager->playingArea = playing;
        manager->idleArea = idle;
        manager->audioMixer = mixer;
        manager->audioUnitPrefab = voice;
        world.RunPendingStarts();
    }

    template <class T>
    T* Adopt(std::unique_ptr<T> asset) {
        return static_cast<T*>(engine::Resources::Get().Adopt(std::move(asset)));
    }

    // A constant level, so a rendered block's RMS is its gain.
    engine::AudioClip* Clip(float seconds, float level = 0.5f) {
        auto data = engine::AudioClipData::FromSamples(
            "clip", 48000, 1, std::vector<float>(static_cast<size_t>(seconds * 48000), level));
        return Adopt(std::make_unique<engine::AudioClip>(std::move(data)));
    }

    cuff::AudioData* Sound(float seconds, const char* group = "SoundFX") {
        auto d = std::make_unique<cuff::AudioData>();
        d->clips = {Clip(seconds)};
        d->mixerGroup = mixer->FindGroup(group);
        d->spatialBlend = 0;
        return Adopt(std::move(d));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    engine::World world;  // first member after nothing the components write to
    engine::AudioSystem* system = nullptr;
    engine::AudioMixer* mixer = nullptr;
    cuff::AudioManager* manager = nullptr;
};

}  // namespace audiotest
