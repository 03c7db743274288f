// AudioMixerGroup: a reference to one group of a mixer asset, as data files write it:
//   "outputAudioMixerGroup": {"audioMixer": "audio/GameMixer", "name": "UI"}
// An empty reference (no mixer) means "no group": the sound bypasses the mixer's gains.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflection.h"

namespace engine {

class AudioMixer;

struct AudioMixerGroup {
    Ref<AudioMixer> audioMixer;
    std::string name;

    // True when the mixer is alive and has a group of that name.
    bool valid() const;
    explicit operator bool() const { return valid(); }
    friend bool operator==(const AudioMixerGroup& a, const AudioMixerGroup& b) {
        return a.audioMixer == b.audioMixer && a.name == b.name;
    }

    static void Reflect(TypeBuilder<AudioMixerGroup>& t);  // in AudioMixer.cpp, where the mixer is complete
};

}  // namespace engine
