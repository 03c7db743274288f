// Type registration and the world's engine systems.
#include "app/GameSetup.h"

#include "audio/AudioGameTypes.h"
#include "crowd/CrowdTypes.h"
#include "enemies/EnemyTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Resources.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCameraSystem.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "fx/FXTypes.h"
#include "game/GameTypes.h"
#include "track/TrackTypes.h"
#include "tween/TweenTypes.h"
#include "ui/GameUITypes.h"
#include "util/UtilTypes.h"

namespace cuff {

// Calls the engine's type registrations and then the game's own, and separately gives a world its
// engine systems. Neither function keeps state in this code: the first takes no world at all, the
// second works on the world it is handed.
void RegisterGameAndEngineTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderEffectTypes();
    engine::RegisterUITypes();
    engine::RegisterAudioTypes();
    RegisterUtilTypes();
    RegisterTweenTypes();
    RegisterFXTypes();
    RegisterAudioGameTypes();
    RegisterGameTypes();
    RegisterCrowdTypes();
    RegisterEnemyTypes();
    RegisterTrackTypes();
    RegisterGameUITypes();
}

void InstallGameSystems(engine::World& world, engine::AudioDeviceMode audio) {
    engine::Resources::Of(world);
    engine::PhysicsSystem::Of(world);
    engine::TweenSystem::Of(world);
    engine::VirtualCameraSystem::Of(world);
    // Audio is made by hand because its constructor takes the device mode; the other systems here
    // come from their Of calls. A world that already has an audio system keeps it, and the mode
    // passed in then goes unused.
    if (!world.GetSystem<engine::AudioSystem>()) world.AddSystem(std::make_unique<engine::AudioSystem>(audio));
    engine::UISystem::Of(world);
    engine::RenderSystem::Of(world);
    engine::RenderList::Of(world);
}

}  // namespace cuff
