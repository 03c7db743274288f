// Voice pool with oldest-first stealing.
#include "engine/audio/VoicePool.h"

#include <algorithm>

namespace engine {

VoicePool::VoicePool(AudioDevice& device, int size) {
    size = std::max(1, size);
    voices_.reserve(size);
    for (int i = 0; i < size; ++i) voices_.push_back(std::make_unique<Voice>(device));
    handedAt_.assign(size, 0);
}

Voice& VoicePool::Acquire() {
    size_t pick = 0;
    bool found = false;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i]->isPlaying()) {
            pick = i;
            found = true;
            break;
        }
    }
    if (!found)
        pick = static_cast<size_t>(std::min_element(handedAt_.begin(), handedAt_.end()) - handedAt_.begin());
    Voice& v = *voices_[pick];
    v.Stop();
    // Keep the clip's device buffer bound when the caller plays the same clip again: only the
    // settings go back to defaults here; setting a different clip rebinds on Play.
    v.volume(1.0f);
    v.pitch(1.0f);
    v.loop(false);
    v.spatialBlend(0.0f);
    v.outputGroup(-1);
    v.timeSamples(0);
    handedAt_[pick] = ++clock_;
    return v;
}

int VoicePool::busyCount() const {
    int n = 0;
    for (const auto& v : voices_) n += v->isPlaying() ? 1 : 0;
    return n;
}

void VoicePool::StopAll() {
    for (auto& v : voices_) v->Stop();
}

}  // namespace engine
