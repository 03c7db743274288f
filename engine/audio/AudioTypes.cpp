// Audio type registration and resource loaders.
#include "engine/audio/AudioTypes.h"

#include <typeindex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Reflection.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"

namespace engine {

// Names the audio types for reflection and gives the resource cache two loaders, keyed by file
// extension and asset type. The static flag is set before any work, so a repeated call returns at
// once and registers nothing twice. Each loader hands back an owned asset, or null with the reason
// in the error string.
void RegisterAudioTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterType<AudioClip>("AudioClip");
    RegisterType<AudioMixer>("AudioMixer");
    RegisterType<AudioSource>("AudioSource");
    RegisterType<AudioListener>("AudioListener");

    Resources::RegisterLoader(
        ".wav", std::type_index(typeid(AudioClip)),
        [](World&, const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
            auto data = AudioClipData::LoadWav(file.string(), &error);
            if (!data) return nullptr;
            return std::make_unique<AudioClip>(std::move(data));
        });
    // Mixer files are ordinary data assets, read by the JSON loader, then checked as a whole.
    Resources::RegisterLoader(
        ".json", std::type_index(typeid(AudioMixer)),
        [](World& world, const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
            std::string name = file.stem().string();
            std::unique_ptr<Asset> asset = LoadAssetFile(world, file, name);
            // A null asset and an asset of another type both end up here as a null mixer, since
            // dynamic_cast passes null through. One message therefore covers both cases.
            auto* mixer = dynamic_cast<AudioMixer*>(asset.get());
            if (!mixer) {
                error = file.string() + ": is not an AudioMixer";
                return nullptr;
            }
            std::string problem = mixer->Validate();
            if (!problem.empty()) {
                // Validate returns an empty string for a consistent mixer. Otherwise its text
                // lands right after the dot, and the asset is freed on return.
                error = file.string() + ": AudioMixer." + problem;
                return nullptr;
            }
            return asset;
        });
}

}  // namespace engine
