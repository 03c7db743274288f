// Mixer groups and their decibel parameters.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the output groups and the named parameters that point at them by index. Decibels are
// converted to linear gain when a value is set, so reading a gain is a plain lookup. SetFloat
// resolves a name to its group and hands over to SetGroupDecibels, which stores both forms and
// raises the version. No method removes a group, so an index stays valid once handed out.
Mixer Mixer::Standard() {
    Mixer m;
    const char* groups[] = {"SoundFX", "Music", "UI", "Env", "OverlayMusic"};
    const char* params[] = {"Sound FX Volume", "Music Volume", "UI Volume", "Env Volume",
                            "Overlay Music Volume"};
    // The two lists are paired by position: params[i] drives groups[i], so their order and length
    // must match.
    for (int i = 0; i < 5; ++i) m.ExposeParameter(params[i], m.AddGroup(groups[i]));
    return m;
}

// 20 dB gives 10 and -20 dB gives 0.1. The floor returns exactly 0 because the formula would still
// leave 0.0001 at -80 dB. NaN reads as unity gain.
float Mixer::DecibelsToLinear(float dB) {
    if (std::isnan(dB)) return 1.0f;
    dB = std::clamp(dB, kMinDecibels, kMaxDecibels);
    if (dB <= kMinDecibels) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

float Mixer::LinearToDecibels(float gain) {
    // Written as a negated test so that NaN goes to the floor along with zero and negative gains.
    if (!(gain > 0.0f)) return kMinDecibels;
    return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

int Mixer::AddGroup(const std::string& name) {
    int existing = FindGroup(name);
    if (existing >= 0) return existing;
    groups_.push_back({name, 0.0f, 1.0f});
    ++version_;
    return static_cast<int>(groups_.size()) - 1;
}

int Mixer::FindGroup(const std::string& name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Mixer::groupName(int group) const {
    static const std::string none;
    return group >= 0 && group < groupCount() ? groups_[group].name : none;
}

float Mixer::GroupGain(int group) const {
    return group >= 0 && group < groupCount() ? groups_[group].gain : 1.0f;
}

void Mixer::SetGroupDecibels(int group, float dB) {
    if (group < 0 || group >= groupCount() || std::isnan(dB)) return;
    Group& g = groups_[group];
    g.decibels = std::clamp(dB, kMinDecibels, kMaxDecibels);
    g.gain = DecibelsToLinear(g.decibels);
    ++version_;
}

// Exposing a name again redirects it to the new group instead of adding a duplicate. No gain
// changes here, so the version stays as it is.
bool Mixer::ExposeParameter(const std::string& parameter, int group) {
    if (group < 0 || group >= groupCount()) return false;
    for (Parameter& p : parameters_)
        if (p.name == parameter) {
            p.group = group;
            return true;
        }
    parameters_.push_back({parameter, group});
    return true;
}

const Mixer::Parameter* Mixer::FindParameter(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Mixer::SetFloat(const std::string& parameter, float dB) {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    SetGroupDecibels(p->group, dB);
    return true;
}

bool Mixer::GetFloat(const std::string& parameter, float& dB) const {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    // Needs no range check, because ExposeParameter admits only existing groups.
    dB = groups_[p->group].decibels;
    return true;
}

bool Mixer::ClearFloat(const std::string& parameter) { return SetFloat(parameter, 0.0f); }

}  // namespace engine
