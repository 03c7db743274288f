// Registers the engine's audio types for data files (AudioClip, AudioMixer, AudioSource,
// AudioListener) and the resource loaders: ".wav" files load as AudioClip, and mixer data files
// are checked for consistent groups and parameters. Idempotent.
#pragma once

namespace engine {
void RegisterAudioTypes();
}
