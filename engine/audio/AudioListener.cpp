// AudioListener: the list of enabled listeners the audio system follows.
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioListener*>& List() {
    static std::vector<AudioListener*> list;
    return list;
}
}  // namespace

const std::vector<AudioListener*>& AudioListener::Enabled() { return List(); }

void AudioListener::OnEnable() { List().push_back(this); }

void AudioListener::OnDisable() { std::erase(List(), this); }

}  // namespace engine
