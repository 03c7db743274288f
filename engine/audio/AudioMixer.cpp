// Mixer asset: authored groups and parameters, mirrored onto the open device's mixer.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

// Keeps a current decibel level for each authored group and copies it to the open device's mixer
// when a level is set or a device group index is asked for. SetFloat and DeviceGroup both reach
// the device through Install, which calls SyncLevels first, so levels_ and deviceGroups_ run
// parallel to groups by index before they are used. With no device open, levels are still stored
// here and the next successful Install carries them over.
void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>& t) {
    t.Field(CUFF_MEMBER(AudioMixerGroup, audioMixer)).Field(CUFF_MEMBER(AudioMixerGroup, name));
}

bool AudioMixerGroup::valid() const {
    const AudioMixer* m = audioMixer.get();
    return m && m->GroupIndex(name) >= 0;
}

std::unique_ptr<AudioMixer> AudioMixer::Standard() {
    auto m = std::make_unique<AudioMixer>();
    m->name("Standard");
    const char* groups[] = {"SoundFX", "Music", "UI", "Env", "OverlayMusic"};
    const char* params[] = {"Sound FX Volume", "Music Volume", "UI Volume", "Env Volume",
                            "Overlay Music Volume"};
    // The two arrays pair up by position: entry 1 makes "Music Volume" drive the group "Music".
    for (int i = 0; i < 5; ++i) {
        m->groups.push_back({groups[i], 0.0f});
        m->exposedParameters.push_back({params[i], groups[i]});
    }
    return m;
}

int AudioMixer::GroupIndex(const std::string& groupName) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == groupName) return static_cast<int>(i);
    return -1;
}

const AudioMixer::ExposedParameter* AudioMixer::FindParameter(const std::string& parameter) const {
    for (const ExposedParameter& p : exposedParameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

void AudioMixer::SyncLevels() {
    // Only a change in the number of groups triggers a rebuild, which puts every group back to its
    // authored level and drops earlier SetFloat values. Editing a volume in place leaves the
    // current level alone.
    if (levels_.size() == groups.size()) return;
    levels_.clear();
    for (const Group& g : groups)
        levels_.push_back(std::clamp(g.volume, Mixer::kMinDecibels, Mixer::kMaxDecibels));
    // The device indices matched the old list, so forgetting the device makes the next Install map
    // the groups again.
    installedOn_ = nullptr;
}

float AudioMixer::GroupDecibels(int group) const {
    if (group < 0 || group >= static_cast<int>(groups.size())) return 0.0f;
    if (levels_.size() == groups.size()) return levels_[group];
    // A const call cannot rebuild levels_, so it answers with the value SyncLevels would store.
    return std::clamp(groups[group].volume, Mixer::kMinDecibels, Mixer::kMaxDecibels);
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
    const ExposedParameter* p = FindParameter(parameter);
    int g = p ? GroupIndex(p->group) : -1;
    if (g < 0) return false;
    // The parameter exists, hence true, but the level stays: std::clamp would let a NaN through to
    // the mixer.
    if (std::isnan(dB)) return true;
    SyncLevels();
    // Stored before Install, so a first install already copies the new level. With the range -80
    // to 20, a request for 35 is kept as 20.
    levels_[g] = std::clamp(dB, Mixer::kMinDecibels, Mixer::kMaxDecibels);
    if (Install()) AudioDevice::Current()->mixer().SetGroupDecibels(deviceGroups_[g], levels_[g]);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& dB) const {
    const ExposedParameter* p = FindParameter(parameter);
    int g = p ? GroupIndex(p->group) : -1;
    if (g < 0) return false;
    dB = GroupDecibels(g);
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    const ExposedParameter* p = FindParameter(parameter);
    int g = p ? GroupIndex(p->group) : -1;
    if (g < 0) return false;
    return SetFloat(parameter, groups[g].volume);
}

AudioMixerGroup AudioMixer::FindGroup(const std::string& groupName) {
    if (GroupIndex(groupName) < 0) return {};
    return {Ref<AudioMixer>(this), groupName};
}

int AudioMixer::DeviceGroup(const std::string& groupName) {
    int g = GroupIndex(groupName);
    // The name is checked first, so an unknown group never causes an install.
    if (g < 0 || !Install()) return -1;
    return deviceGroups_[g];
}

bool AudioMixer::Install() {
    AudioDevice* dev = AudioDevice::Current();
    if (!dev || !dev->isOpen()) return false;
    SyncLevels();
    // The same device object can be closed and reopened at the same address; the generation
    // changes at each Open and shows that the groups must be installed again.
    if (installedOn_ == dev && installedGeneration_ == dev->generation() &&
        deviceGroups_.size() == groups.size())
        return true;
    Mixer& m = dev->mixer();
    deviceGroups_.clear();
    for (size_t i = 0; i < groups.size(); ++i) {
        // The device's mixer numbers its own groups, so idx can differ from i; deviceGroups_
        // translates between them.
        int idx = m.AddGroup(groups[i].name);
        m.SetGroupDecibels(idx, levels_[i]);
        deviceGroups_.push_back(idx);
    }
    for (const ExposedParameter& p : exposedParameters) {
        // Parameters come after the groups because they need the filled deviceGroups_. One that
        // names no group is skipped.
        int g = GroupIndex(p.group);
        if (g >= 0) m.ExposeParameter(p.name, deviceGroups_[g]);
    }
    installedOn_ = dev;
    installedGeneration_ = dev->generation();
    return true;
}

std::string AudioMixer::Validate() const {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].name.empty()) return "groups[" + std::to_string(i) + "]: a group needs a name";
        // Lookups by name return the first match, so a second group of that name could never be
        // reached.
        for (size_t j = 0; j < i; ++j)
            if (groups[j].name == groups[i].name)
                return "groups: the group \"" + groups[i].name + "\" is listed twice";
        if (!std::isfinite(groups[i].volume)) return "groups[" + std::to_string(i) + "].volume: not a number";
    }
    for (size_t i = 0; i < exposedParameters.size(); ++i) {
        const ExposedParameter& p = exposedParameters[i];
        std::string at = "exposedParameters[" + std::to_string(i) + "]";
        if (p.name.empty()) return at + ": a parameter needs a name";
        if (GroupIndex(p.group) < 0) return at + ": \"" + p.name + "\" names no group \"" + p.group + "\"";
        for (size_t j = 0; j < i; ++j)
            if (exposedParameters[j].name == p.name)
                return at + ": the parameter \"" + p.name + "\" is listed twice";
    }
    return {};
}

}  // namespace engine
