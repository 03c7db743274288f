// AudioMixer: a mixer asset, a data file listing the output groups (with their levels in dB) and
// the exposed parameters that set a group's level by name:
//   {"type": "AudioMixer",
//    "groups": [{"name": "Music", "volume": 0}, ...],
//    "exposedParameters": [{"name": "Music Volume", "group": "Music"}, ...]}
// The open audio device mixes through named groups; the asset installs its groups there on first
// use (and again after the device reopens) and keeps them in step with SetFloat. Groups are shared
// by name, so two mixer assets naming the same group drive the same gain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"
#include "engine/io/Reflection.h"

namespace engine {

class AudioDevice;

class AudioMixer : public Asset {
public:
    struct Group {
        std::string name;
        float volume = 0.0f;  // authored level, dB
        static void Reflect(TypeBuilder<Group>& t) {
            t.Field(CUFF_MEMBER(Group, name)).Field(CUFF_MEMBER(Group, volume));
        }
    };
    struct ExposedParameter {
        std::string name;
        std::string group;
        static void Reflect(TypeBuilder<ExposedParameter>& t) {
            t.Field(CUFF_MEMBER(ExposedParameter, name)).Field(CUFF_MEMBER(ExposedParameter, group));
        }
    };

    std::vector<Group> groups;
    std::vector<ExposedParameter> exposedParameters;

    // The five groups and five parameters the game mixes through, all at 0 dB.
    static std::unique_ptr<AudioMixer> Standard();

    // Sets the parameter's group level in dB (clamped to [-80, 20]; -80 is silence). False for an
    // unknown parameter, and nothing changes.
    bool SetFloat(const std::string& parameter, float dB);
    bool GetFloat(const std::string& parameter, float& dB) const;
    // Back to the authored level.
    bool ClearFloat(const std::string& parameter);

    // None (an empty reference) when the mixer has no group of that name.
    AudioMixerGroup FindGroup(const std::string& groupName);
    int GroupIndex(const std::string& groupName) const;  // -1 when unknown
    float GroupDecibels(int group) const;                // current level

    // The device mixer's index for one of this mixer's groups, installing the groups on the open
    // device first if needed; -1 when no device is open or the group is unknown.
    int DeviceGroup(const std::string& groupName);

    // "" when the lists are consistent, else one line naming the first problem.
    std::string Validate() const;

    static void Reflect(TypeBuilder<AudioMixer>& t) {
        t.Field(CUFF_MEMBER(AudioMixer, groups)).Field(CUFF_MEMBER(AudioMixer, exposedParameters));
    }

private:
    const ExposedParameter* FindParameter(const std::string& name) const;
    void SyncLevels();  // levels_ follows the group list when it was edited in code
    bool Install();     // true when installed on the open device

    std::vector<float> levels_;  // current dB per group
    std::vector<int> deviceGroups_;
    AudioDevice* installedOn_ = nullptr;
    uint64_t installedGeneration_ = 0;
};

}  // namespace engine
