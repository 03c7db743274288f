// TweenAudioPitch: moves the pitch of the audio source on its object between valueOut and valueIn
// (as the value, or relative to / times the pitch it had at the first write). Found at creation.
#pragma once

#include "engine/audio/AudioSource.h"
#include "tween/SettingTween.h"

namespace cuff {

class TweenAudioPitch : public SettingTween<TweenAudioPitch, engine::AudioSource> {
public:
    TweenAudioPitch() {
        valueIn = 2;
        valueOut = 1;
    }

    static float Get(const engine::AudioSource& s) { return s.pitch(); }
    static void Set(engine::AudioSource& s, float v) { s.pitch(v); }

    static void Reflect(engine::TypeBuilder<TweenAudioPitch>& t) { ReflectSetting(t); }
};

}  // namespace cuff
