// Scene-unload watch: one per world.
#include "enemies/SceneUnloadWatch.h"

namespace cuff {

SceneUnloadWatch& SceneUnloadWatch::Of(engine::World& world) {
    if (auto* w = world.GetSystem<SceneUnloadWatch>()) return *w;
    return *world.AddSystem(std::make_unique<SceneUnloadWatch>());
}

}  // namespace cuff
