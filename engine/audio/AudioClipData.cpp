// WAV reading and device-buffer upload for AudioClipData.
#include "engine/audio/AudioClipData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AlInternal.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Turns WAV bytes or float samples into a clip's interleaved data and uploads that data to the
// open OpenAL device on demand. LoadWav reads a file into one buffer and passes it to the private
// ParseWav, which checks the chunks and keeps the buffer; the public ParseWav copies from the
// caller's memory instead. deviceBuffer uploads on first request and registers the clip with the
// device. The stored buffer name counts only while its generation equals the device's, so a clip
// can outlive a device session and upload again in the next.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Returns nullptr in every case, so a caller can report and leave in one statement. The message
// goes either to the caller's string or to the log, not both.
std::shared_ptr<AudioClipData> Fail(const std::string& file, const std::string& problem, std::string* error) {
    std::string line = file + ": " + problem;
    if (error)
        *error = line;
    else
        Log::Error(line);
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClipData> AudioClipData::LoadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open file", error);
    // In blocks, sized by the file's length when it tells one: byte by byte through a stream
    // iterator costs more than the rest of the load.
    std::vector<uint8_t> bytes;
    if (in.seekg(0, std::ios::end)) {
        const std::streamoff size = in.tellg();
        if (size > 0) bytes.reserve(static_cast<size_t>(size) + 1);  // + 1: the read that meets the end
    }
    // A failed seek leaves the stream in a failed state, in which the reads below would deliver
    // nothing.
    in.clear();
    in.seekg(0, std::ios::beg);
    constexpr size_t kBlock = 1 << 16;
    for (;;) {
        const size_t at = bytes.size();
        // Grows to the reserved capacity or by one block, whichever is larger. A 100,000-byte file
        // reserves 100,001, so the first read asks for one byte too many, meets the end and
        // finishes the loop without another allocation.
        bytes.resize(at + std::max(kBlock, bytes.capacity() - at));
        in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(bytes.size() - at));
        // The last read usually comes up short and fails the stream, but its bytes still count, so
        // the trim comes before the check.
        bytes.resize(at + static_cast<size_t>(in.gcount()));
        if (!in) break;
    }
    // Reaching the end also sets the fail bit, so only the bad bit marks a real read error.
    if (in.bad()) return Fail(path, "read error", error);
    auto clip = ParseWav(path, bytes.data(), bytes.size(), error, &bytes);
    // Messages use the full path, the finished clip only the stem: "audio/ui_click.wav" becomes
    // "ui_click".
    if (clip) clip->name_ = std::filesystem::path(path).stem().string();
    return clip;
}

std::shared_ptr<AudioClipData> AudioClipData::ParseWav(const std::string& name, const uint8_t* b, size_t size,
                                                       std::string* error) {
    return ParseWav(name, b, size, error, nullptr);
}

std::shared_ptr<AudioClipData> AudioClipData::ParseWav(const std::string& name, const uint8_t* b, size_t size,
                                                       std::string* error, std::vector<uint8_t>* file) {
    // The size test comes first so that both comparisons stay inside the bytes.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file", error);

    bool haveFmt = false;
    uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A whole 8-byte chunk header must fit, which also keeps the subtraction for avail from going
    // below zero. The walk ends at the first data chunk; unknown chunks are stepped over.
    while (pos + 8 <= size && !data) {
        const uint8_t* id = b + pos;
        uint32_t len = U32(b + pos + 4);
        size_t body = pos + 8;
        size_t avail = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) return Fail(name, "truncated fmt chunk", error);
            tag = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            blockAlign = U16(b + body + 12);
            bits = U16(b + body + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format tag at the start of its sub-format GUID.
            if (tag == 0xFFFE) {
                if (len < 40) return Fail(name, "truncated extensible fmt chunk", error);
                tag = U16(b + body + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFmt) return Fail(name, "data chunk before fmt chunk", error);
            if (len > avail)
                return Fail(name,
                            "truncated data chunk (header says " + std::to_string(len) +
                                " bytes, file holds " + std::to_string(avail) + ")",
                            error);
            data = b + body;
            dataSize = len;
        }
        pos = body + len + (len & 1u);  // chunks are padded to even sizes
    }
    if (!haveFmt) return Fail(name, "no fmt chunk", error);
    if (!data) return Fail(name, "no data chunk", error);

    SampleFormat fmt;
    if (tag == 1 && bits == 8)
        fmt = SampleFormat::U8;
    else if (tag == 1 && bits == 16)
        fmt = SampleFormat::S16;
    else if (tag == 3 && bits == 32)
        fmt = SampleFormat::F32;
    else
        return Fail(name,
                    "unsupported sample format (tag " + std::to_string(tag) + ", " + std::to_string(bits) +
                        " bits; PCM 8/16-bit or 32-bit float only)",
                    error);
    if (channels != 1 && channels != 2)
        return Fail(name, "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)",
                    error);
    if (rate == 0 || rate > 384000) return Fail(name, "bad sample rate " + std::to_string(rate), error);
    // For 16-bit stereo this must be 2 * 16 / 8 = 4. Channels and bits are already limited to
    // nonzero values, so passing this check also keeps the divisions by blockAlign below from
    // dividing by zero.
    if (blockAlign != channels * bits / 8) return Fail(name, "inconsistent block alignment", error);
    if (dataSize % blockAlign != 0) return Fail(name, "data chunk ends in the middle of a frame", error);

    // The constructor is private, which rules out make_shared.
    auto clip = std::shared_ptr<AudioClipData>(new AudioClipData());
    clip->name_ = name;
    clip->frequency_ = static_cast<int>(rate);
    clip->channels_ = channels;
    clip->format_ = fmt;
    clip->frames_ = static_cast<int>(dataSize / blockAlign);
    if (file) {
        // The file's own buffer becomes the samples: no second copy of a clip's worth of bytes.
        const size_t offset = static_cast<size_t>(data - b);
        // Source and target overlap, hence memmove. With a 16-byte fmt chunk directly followed by
        // the data chunk, the samples move from offset 44 to 0. This has to happen before the
        // resize, which would cut off their tail.
        std::memmove(file->data(), file->data() + offset, dataSize);
        file->resize(dataSize);
        clip->data_ = std::move(*file);
    } else {
        clip->data_.assign(data, data + dataSize);
    }
    return clip;
}

std::shared_ptr<AudioClipData> AudioClipData::FromSamples(std::string name, int frequency, int channels,
                                                          std::vector<float> interleaved) {
    if (frequency <= 0 || (channels != 1 && channels != 2)) {
        Log::Error(name + ": FromSamples needs a positive frequency and 1 or 2 channels");
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClipData>(new AudioClipData());
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    clip->format_ = SampleFormat::F32;
    // Integer division drops an incomplete last frame: 5 floats in stereo give 2 frames, and only
    // 4 floats are copied.
    clip->frames_ = static_cast<int>(interleaved.size() / channels);
    clip->data_.resize(static_cast<size_t>(clip->frames_) * channels * sizeof(float));
    std::memcpy(clip->data_.data(), interleaved.data(), clip->data_.size());
    return clip;
}

AudioClipData::~AudioClipData() {
    // The device was handed this raw pointer by RememberClip, so it must drop it before the clip
    // is gone.
    if (AudioDevice* d = AudioDevice::Current()) d->ForgetClip(this);
    ReleaseDeviceBuffer();
}

float AudioClipData::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    // Channels are interleaved: in stereo, frame 3, channel 1 is sample 7.
    size_t i = static_cast<size_t>(frame) * channels_ + channel;
    switch (format_) {
        case SampleFormat::U8:
            // Unsigned 8-bit samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return (static_cast<int>(data_[i]) - 128) / 128.0f;
        case SampleFormat::S16:
            return static_cast<int16_t>(U16(&data_[i * 2])) / 32768.0f;
        case SampleFormat::F32: {
            float f;
            std::memcpy(&f, &data_[i * 4], 4);
            return f;
        }
    }
    return 0.0f;
}

bool AudioClipData::isLoaded() const {
    AudioDevice* d = AudioDevice::Current();
    if (!d) return false;
    if (!d->hasOpenAL()) return silentLoaded_;
    return buffer_ != 0 && bufferGeneration_ == d->generation();
}

// On a device without OpenAL the buffer name is 0 even on success, so isLoaded is asked afterwards
// and sees the flag deviceBuffer has just set.
bool AudioClipData::LoadAudioData() { return deviceBuffer() != 0 || isLoaded(); }

unsigned int AudioClipData::deviceBuffer() {
    AudioDevice* d = AudioDevice::Current();
    if (!d) return 0;
    if (!d->hasOpenAL()) {
        silentLoaded_ = true;
        return 0;
    }
    if (buffer_ != 0 && bufferGeneration_ == d->generation()) return buffer_;
    buffer_ = 0;  // a buffer from an earlier device session is gone with that device
    ALenum alFormat = 0;
    switch (format_) {
        case SampleFormat::U8:
            alFormat = channels_ == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
            break;
        case SampleFormat::S16:
            alFormat = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
            break;
        case SampleFormat::F32:
            alFormat = channels_ == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
            break;
    }
    // Clears any older error, so the check after the upload reports only these calls.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    // An empty clip still gets a valid (one silent frame) buffer so that playing it is harmless.
    std::vector<uint8_t> silent;
    const std::vector<uint8_t>* src = &data_;
    if (data_.empty()) {
        silent.assign(static_cast<size_t>(channels_) * (format_ == SampleFormat::F32   ? 4
                                                        : format_ == SampleFormat::S16 ? 2
                                                                                       : 1),
                      format_ == SampleFormat::U8 ? 128 : 0);
        src = &silent;
    }
    // OpenAL copies the bytes during this call, so the local silent buffer may go out of scope
    // afterwards.
    alBufferData(id, alFormat, src->data(), static_cast<ALsizei>(src->size()), frequency_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::Error(name_ + ": the audio device refused the clip's samples");
        return 0;
    }
    buffer_ = id;
    bufferGeneration_ = d->generation();
    d->RememberClip(this);
    return buffer_;
}

void AudioClipData::ReleaseDeviceBuffer() {
    AudioDevice* d = AudioDevice::Current();
    // A name from an earlier session may belong to another clip's buffer by now, so it is only
    // forgotten, not deleted. Resetting the fields makes a second call harmless.
    if (buffer_ != 0 && d && d->hasOpenAL() && bufferGeneration_ == d->generation()) {
        ALuint id = buffer_;
        alDeleteBuffers(1, &id);
    }
    buffer_ = 0;
    silentLoaded_ = false;
}

}  // namespace engine
