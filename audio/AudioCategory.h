// AudioCategory: the sound catalogue data asset the AudioManager holds, addressable by position
// (audioDataList) and by name (audioDataDictionary).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/AudioData.h"
#include "engine/core/Asset.h"
#include "engine/io/Reflection.h"

namespace cuff {

class AudioCategory : public engine::Asset {
public:
    engine::Ref<AudioData> hitMarker;  // named slots that nothing reads
    engine::Ref<AudioData> killMarker;
    std::vector<engine::Ref<AudioData>> audioDataList;
    std::map<std::string, engine::Ref<AudioData>> audioDataDictionary;
    bool isAudioClipsLoaded = false;

    // None when the name is absent / the index is outside the list.
    AudioData* operator[](const std::string& name) const;
    AudioData* operator[](int id) const;

    // Once: uploads every clip of every listed sound, in list order. Sounds reachable only by
    // name are not loaded.
    void Load();

    static void Reflect(engine::TypeBuilder<AudioCategory>& t) {
        t.Field(CUFF_MEMBER(AudioCategory, hitMarker))
            .Field(CUFF_MEMBER(AudioCategory, killMarker))
            .Field(CUFF_MEMBER(AudioCategory, audioDataList))
            .Field(CUFF_MEMBER(AudioCategory, audioDataDictionary))
            .Field(CUFF_MEMBER(AudioCategory, isAudioClipsLoaded));
    }
};

}  // namespace cuff
