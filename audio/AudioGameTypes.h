// Registers the audio folder's types for data files (and the engine's audio types they build on),
// with checks on sound definition files. Idempotent.
#pragma once

namespace cuff {
void RegisterAudioGameTypes();
}
