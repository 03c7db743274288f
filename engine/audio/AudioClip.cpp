// AudioClip: the asset face of AudioClipData.
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::shared_ptr<AudioClipData> data) : data_(std::move(data)) {
    if (data_) name(data_->name());
}

bool AudioClip::LoadAudioData() { return data_ && data_->LoadAudioData(); }

}  // namespace engine
