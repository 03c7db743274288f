// Mixer: named output groups with a gain each, and named parameters in decibels that drive the
// groups' gains. A voice's effective gain is its own volume times its group's linear gain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mixer {
public:
    static constexpr float kMinDecibels = -80.0f;  // at or below: silence
    static constexpr float kMaxDecibels = 20.0f;

    // The game's standard layout: groups SoundFX, Music, UI, Env, OverlayMusic (indices 0..4) and the
    // parameters "Sound FX Volume", "Music Volume", "UI Volume", "Env Volume", "Overlay Music Volume".
    static Mixer Standard();

    // Clamps to [-80, 20] dB; -80 maps to exactly 0, 0 dB to exactly 1.
    static float DecibelsToLinear(float dB);
    static float LinearToDecibels(float gain);  // 0 -> -80

    // Returns the new group's index, or the existing one when the name is taken.
    int AddGroup(const std::string& name);
    int FindGroup(const std::string& name) const;  // -1 when unknown
    int groupCount() const { return static_cast<int>(groups_.size()); }
    const std::string& groupName(int group) const;

    // Linear gain of a group; an index outside the mixer (e.g. -1, no group) reads as 1.
    float GroupGain(int group) const;
    void SetGroupDecibels(int group, float dB);

    // Makes `parameter` drive the group's gain (in dB). False when the group does not exist.
    bool ExposeParameter(const std::string& parameter, int group);
    // False for an unknown parameter name (nothing changes).
    bool SetFloat(const std::string& parameter, float dB);
    bool GetFloat(const std::string& parameter, float& dB) const;
    bool ClearFloat(const std::string& parameter);  // back to 0 dB

    // Bumped on every gain change, so the device refreshes playing voices only when needed.
    uint64_t version() const { return version_; }

private:
    struct Group {
        std::string name;
        float decibels = 0.0f;
        float gain = 1.0f;
    };
    struct Parameter {
        std::string name;
        int group = -1;
    };
    const Parameter* FindParameter(const std::string& name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    uint64_t version_ = 0;
};

}  // namespace engine
