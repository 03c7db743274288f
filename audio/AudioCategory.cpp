// AudioCategory: catalogue lookups and the one-time clip upload.
#include "audio/AudioCategory.h"

namespace cuff {

// Finds sounds by name or by list position, giving null for a miss, and uploads the listed sounds'
// clips once.
AudioData* AudioCategory::operator[](const std::string& name) const {
    auto it = audioDataDictionary.find(name);
    return it == audioDataDictionary.end() ? nullptr : it->second.get();
}

AudioData* AudioCategory::operator[](int id) const {
    if (id < 0 || id >= static_cast<int>(audioDataList.size())) return nullptr;
    return audioDataList[id].get();
}

void AudioCategory::Load() {
    if (isAudioClipsLoaded) return;
    for (const auto& data : audioDataList) {
        if (!data) continue;
        for (const auto& clip : data->clips)
            if (clip) clip->LoadAudioData();
    }
    // Set even when the list was empty, so sounds added to the list afterwards are not uploaded by
    // another call.
    isAudioClipsLoaded = true;
}

}  // namespace cuff
