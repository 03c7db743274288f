// GameSetup: what every run of the game needs before its first scene: the types that data files
// may name, and the world's engine systems, added up front so that none is created from inside
// another system's phase.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace cuff {

// Engine and game types, for data files. Idempotent.
void RegisterGameAndEngineTypes();

// Physics, transitions, audio (the given device mode), resources, render list. Call once per world.
void InstallGameSystems(engine::World& world, engine::AudioDeviceMode audio);

}  // namespace cuff
