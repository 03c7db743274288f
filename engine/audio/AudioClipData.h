// AudioClipData: the samples of one sound (from a WAV file or from code) and, once played or
// preloaded, its buffer on the open audio device. Shared by every voice that plays it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

class AudioClipData {
public:
    enum class SampleFormat { U8, S16, F32 };

    // Reads a RIFF/WAVE file: PCM 8/16-bit or 32-bit float, mono or stereo. On failure returns
    // nullptr and a one-line message naming the file and the problem, in *error when given,
    // otherwise through the log.
    static std::shared_ptr<AudioClipData> LoadWav(const std::string& path, std::string* error = nullptr);
    // Same, from bytes already in memory; `name` stands for the file in messages.
    static std::shared_ptr<AudioClipData> ParseWav(const std::string& name, const uint8_t* bytes, size_t size,
                                                   std::string* error);
    // A clip from interleaved float samples in [-1, 1] (tests, generated tones).
    static std::shared_ptr<AudioClipData> FromSamples(std::string name, int frequency, int channels,
                                                      std::vector<float> interleaved);

    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;
    ~AudioClipData();

    const std::string& name() const { return name_; }
    int samples() const { return frames_; }  // frames: one per channel group
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
    SampleFormat format() const { return format_; }

    // Sample of one channel at one frame, normalised to [-1, 1].
    float Sample(int frame, int channel) const;

    // Uploads the samples to the open device now rather than on first play. True when the clip is
    // ready to play (always true on a silent device; false with no device open).
    bool LoadAudioData();
    bool isLoaded() const;

    // Device buffer name for the open device, uploading first if needed; 0 when none.
    unsigned int deviceBuffer();

private:
    AudioClipData() = default;
    friend class AudioDevice;
    // ParseWav; with `file` (the buffer b points into), the samples take that buffer over.
    static std::shared_ptr<AudioClipData> ParseWav(const std::string& name, const uint8_t* b, size_t size,
                                                   std::string* error, std::vector<uint8_t>* file);
    void ReleaseDeviceBuffer();  // called by the device before it closes

    std::string name_;
    int frequency_ = 0;
    int channels_ = 0;
    int frames_ = 0;
    SampleFormat format_ = SampleFormat::S16;
    std::vector<uint8_t> data_;  // little-endian, interleaved, as in the file
    unsigned int buffer_ = 0;
    uint64_t bufferGeneration_ = 0;  // device session the buffer belongs to
    bool silentLoaded_ = false;
};

}  // namespace engine
