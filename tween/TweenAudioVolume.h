// TweenAudioVolume: moves the volume of the audio source on its object between valueOut and
// valueIn (as the value, or relative to / times the volume it had at the first write). Found at
// creation. The source keeps its volume within 0..1.
#pragma once

#include "engine/audio/AudioSource.h"
#include "tween/SettingTween.h"

namespace cuff {

class TweenAudioVolume : public SettingTween<TweenAudioVolume, engine::AudioSource> {
public:
    TweenAudioVolume() {
        valueIn = 2;
        valueOut = 1;
    }

    static float Get(const engine::AudioSource& s) { return s.volume(); }
    static void Set(engine::AudioSource& s, float v) { s.volume(v); }

    static void Reflect(engine::TypeBuilder<TweenAudioVolume>& t) { ReflectSetting(t); }
};

}  // namespace cuff
