// AudioSystem: the world's audio service in the frame loop. It owns the audio device for the
// world, and after LateUpdate (once cameras have moved) it places the listener, moves playing
// positional sources to their objects and advances the device by the scaled frame time.
//
// The app picks the mode: Auto with a window, Silent headless; tests use Silent or Loopback.
// A source that finds no system in its world adds a Silent one, so sounds keep game time anyway.
#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Audio;
    explicit AudioSystem(AudioDeviceMode mode = AudioDeviceMode::Silent, bool libraryLog = false);
    ~AudioSystem() override;

    // The world's system; adds a Silent one when there is none.
    static AudioSystem& Of(World& world);

    AudioDevice& device() { return device_; }

    // The listener follows this transform (the main camera's) while it lives; none: the first
    // enabled AudioListener of the world, if any; otherwise the listener stays where it is.
    void SetListenerTransform(Transform* t) { listener_ = t; }
    Transform* listenerTransform() const { return listener_.get(); }

    void AfterLateUpdate() override;
    // Sources holding a voice right now.
    size_t voiceCount() const { return sources_.size(); }

private:
    friend class AudioSource;
    void Register(AudioSource* s) { sources_.push_back(s); }
    void Unregister(AudioSource* s);
    Transform* FindListener() const;

    AudioDevice device_;
    Ref<Transform> listener_;
    std::vector<AudioSource*> sources_;  // those with a voice
    Vector3 lastListenerPosition_;
    Quaternion lastListenerRotation_;
    bool listenerPlaced_ = false;
};

}  // namespace engine
