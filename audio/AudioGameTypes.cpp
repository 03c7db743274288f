// Registration of the audio folder's types, and the check on sound definition files.
#include "audio/AudioGameTypes.h"

#include <typeindex>

#include "audio/AudioCategory.h"
#include "audio/AudioData.h"
#include "audio/AudioManager.h"
#include "audio/AudioUnit.h"
#include "audio/HapticManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTypes.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

using namespace engine;

namespace cuff {

namespace {

// "" when a sound definition can play, else the first problem.
std::string Check(const AudioData& d) {
    if (d.clips.empty()) return "AudioData.clips: lists no clip";
    // AudioData::Clip picks an entry at random, so a null one would spoil only some plays; it is
    // caught at load instead, with its index.
    for (size_t i = 0; i < d.clips.size(); ++i)
        if (!d.clips[i]) return "AudioData.clips[" + std::to_string(i) + "]: is null";
    // A definition without a mixer passes unchecked; the group name is looked up only when there
    // is a mixer to ask.
    if (const AudioMixer* m = d.mixerGroup.audioMixer.get())
        if (m->GroupIndex(d.mixerGroup.name) < 0)
            return "AudioData.mixerGroup.name: mixer \"" + m->resourceName() + "\" has no group \"" +
                   d.mixerGroup.name + "\"";
    return {};
}

}  // namespace

void RegisterAudioGameTypes() {
    static bool done = false;
    // A second call returns here, so no type or loader is registered twice.
    if (done) return;
    done = true;
    RegisterAudioTypes();
    RegisterType<AudioData>("AudioData");
    RegisterType<AudioCategory>("AudioCategory");
    RegisterType<AudioUnit>("AudioUnit");
    RegisterType<AudioManager>("AudioManager");
    RegisterType<HapticManager>("HapticManager");
    // The loader is keyed by extension and asset type together, so these checks apply to .json
    // files requested as AudioData.
    Resources::RegisterLoader(
        ".json", std::type_index(typeid(AudioData)),
        [](World& world, const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
            std::unique_ptr<Asset> asset = LoadAssetFile(world, file, file.stem().string());
            // A null asset gives a null cast too, so a failed load and a file of another type end
            // in the same message.
            auto* data = dynamic_cast<AudioData*>(asset.get());
            if (!data) {
                error = file.string() + ": is not an AudioData";
                return nullptr;
            }
            std::string problem = Check(*data);
            if (!problem.empty()) {
                error = file.string() + ": " + problem;
                return nullptr;
            }
            // The cast pointer above only borrowed the object; ownership stays with this pointer
            // and passes to the caller.
            return asset;
        });
}

}  // namespace cuff
