// AudioSystem: device ownership, listener placement and the per-frame device step.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSystem::AudioSystem(AudioDeviceMode mode, bool libraryLog) { device_.Open(mode, libraryLog); }

AudioSystem::~AudioSystem() {
    // Sources normally go first (the world frees its objects before its systems); any left keep
    // their voice but lose the device.
    for (AudioSource* s : sources_) s->system_ = nullptr;
    device_.Close();
}

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    return *world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
}

void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

Transform* AudioSystem::FindListener() const {
    if (Transform* t = listener_.get()) return t;
    for (AudioListener* l : AudioListener::Enabled())
        if (l->gameObject()->world() == world()) return &l->transform();
    return nullptr;
}

void AudioSystem::AfterLateUpdate() {
    if (Transform* t = FindListener()) {
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (!listenerPlaced_ || p != lastListenerPosition_ || !(q == lastListenerRotation_)) {
            device_.SetListener(p, q);
            lastListenerPosition_ = p;
            lastListenerRotation_ = q;
            listenerPlaced_ = true;
        }
    }
    for (AudioSource* s : sources_) s->SyncPosition();
    device_.Update(world()->time().frameDeltaTime);  // run only by the world it was added to
}

}  // namespace engine
