// GameSetup: what every run of the game needs before its first scene: the types that data files
// may name, and the world's engine systems. Each runs at its slot of the frame's schedule
// (engine/core/World.h), whatever the order they are made in; making them up front only spares a
// scene's first frame the work.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace cuff {

// Engine and game types, for data files. Idempotent.
void RegisterGameAndEngineTypes();

// Physics, transitions, virtual cameras, audio (the given device mode), UI, rendering, resources,
// render list. Call once per world.
void InstallGameSystems(engine::World& world, engine::AudioDeviceMode audio);

}  // namespace cuff
