// Demo components.
#include "app/DemoComponents.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Instantiate.h"

using namespace engine;

namespace cuff {

// Drives the demo components by frame time, one turning its object and the other spawning
// short-lived copies, and registers both types by name.
void Spinner::Update() { transform().Rotate(degreesPerSecond * Time::deltaTime()); }

void Spawner::Update() {
    timer_ += Time::deltaTime();
    if (timer_ < interval || !prefab) return;
    timer_ = 0;
    // spawned still excludes this copy, so copies land 0, 1, 2 and so on offsets away from the
    // spawner.
    GameObject* copy = Instantiate(prefab.get(), transform().position() + offset * static_cast<float>(spawned),
                                   Quaternion::identity());
    ++spawned;
    world().Destroy(copy, lifetime);
    onSpawn.Invoke();
}

void RegisterDemoTypes() {
    RegisterType<Spinner>("Spinner");
    RegisterType<Spawner>("Spawner");
}

}  // namespace cuff
