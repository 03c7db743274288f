// AudioClip: a sound asset, loaded by resource name from a WAV file ("audio/ui_click") or made from
// samples in code. It shares one AudioClipData between every source that plays it.
#pragma once

#include <memory>

#include "engine/audio/AudioClipData.h"
#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<AudioClipData> data);

    const std::shared_ptr<AudioClipData>& data() const { return data_; }

    // All zero for a clip without samples.
    float length() const { return data_ ? data_->length() : 0.0f; }  // seconds
    int samples() const { return data_ ? data_->samples() : 0; }     // frames
    int frequency() const { return data_ ? data_->frequency() : 0; }
    int channels() const { return data_ ? data_->channels() : 0; }

    // Uploads the samples to the open device now instead of on first play. False when there is
    // nothing to upload or no device is open.
    bool LoadAudioData();
    bool isLoaded() const { return data_ && data_->isLoaded(); }

private:
    std::shared_ptr<AudioClipData> data_;
};

}  // namespace engine
