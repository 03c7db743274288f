// TweenSystem: finding or adding the system on a world.
#include "engine/tweening/TweenSystem.h"

#include <memory>

namespace engine {

TweenSystem& TweenSystem::Get() { return Of(World::Current()); }

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* s = world.GetSystem<TweenSystem>()) return *s;
    return *world.AddSystem(std::make_unique<TweenSystem>());
}

}  // namespace engine
