/*
 * Counts game time and places a copy whenever the interval has passed and a template is set.
 */
#include "demo/Spawner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"

using namespace engine;

namespace cuff {

void Spawner::Update() {
    timer_ += Time::deltaTime();
    if (timer_ < interval || !prefab) return;
    timer_ = 0;
    // The count is read before it goes up, so the first copy has no offset.
    GameObject* copy = Instantiate(
        prefab.get(), transform().position() + offset * static_cast<float>(spawned), Quaternion::identity());
    ++spawned;
    world().Destroy(copy, lifetime);
    onSpawn.Invoke();
}

}  // namespace cuff
