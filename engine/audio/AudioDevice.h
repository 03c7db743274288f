// AudioDevice: the process's one audio output, opened and closed explicitly. Owns the mixer and the
// listener pose, and advances every voice's game-time state in Update(dt).
//
//   Auto      the default output device. Where no sound hardware is visible, or the default device
//             will not open, it runs Silent. Either way it says so in one log line and never fails.
//   Silent    opens nothing. Voices still keep time: a clip "plays" for its length in game time.
//   Loopback  renders offline (float stereo 48 kHz, no HRTF, no limiter) only when RenderLoopback
//             is called; for tests that measure what voices output.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioClipData;
class Voice;

enum class AudioDeviceMode { Auto, Silent, Loopback };
// What Open actually got.
enum class AudioBackend { Closed, Default, Null, Silent, Loopback };

class AudioDevice {
public:
    static constexpr int kLoopbackRate = 48000;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The open device, or nullptr. At most one is open in the process at a time.
    static AudioDevice* Current();

    // False only when another device is already open, or Loopback is unavailable; Auto always opens.
    // `libraryLog` lets the audio library print its own diagnostics (off by default).
    bool Open(AudioDeviceMode mode, bool libraryLog = false);
    // Stops every voice, frees device buffers and sources. Voices and clips stay usable after a reopen.
    void Close();

    bool isOpen() const { return backend_ != AudioBackend::Closed; }
    AudioDeviceMode mode() const { return mode_; }
    AudioBackend backend() const { return backend_; }
    // True when voices are real sources (Default, Null, Loopback); false when Silent or closed.
    bool hasOpenAL() const;
    int sampleRate() const { return sampleRate_; }
    // Changes at every Open, so buffers from an earlier session are recognised as gone.
    uint64_t generation() const { return generation_; }

    // Called once per frame with the scaled frame time: starts delayed voices whose delay ran out,
    // advances Silent voices, and pushes mixer and listener changes to playing voices.
    void Update(float dt);

    // Loopback only: mixes `frames` frames and returns them interleaved (L, R). Empty otherwise.
    std::vector<float> RenderLoopback(int frames);

    // Listener pose in world space (the caller copies the main camera's here each frame).
    void SetListener(const Vector3& position, const Quaternion& rotation);
    Vector3 listenerPosition() const { return listenerPosition_; }
    Quaternion listenerRotation() const { return listenerRotation_; }

    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }

    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    friend class Voice;
    friend class AudioClipData;
    void Attach(Voice* v);
    void Detach(Voice* v);
    void RememberClip(AudioClipData* c);
    void ForgetClip(AudioClipData* c);
    bool OpenLoopback();
    bool OpenOutput();
    void ApplyListener();

    AudioDeviceMode mode_ = AudioDeviceMode::Auto;
    AudioBackend backend_ = AudioBackend::Closed;
    void* alcDevice_ = nullptr;
    void* alcContext_ = nullptr;
    int sampleRate_ = 0;
    uint64_t generation_ = 0;
    Mixer mixer_ = Mixer::Standard();
    uint64_t appliedMixerVersion_ = 0;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
    bool listenerDirty_ = false;
    std::vector<Voice*> voices_;
    std::vector<AudioClipData*> clips_;
};

}  // namespace engine
