// Bystander groups placed on the navigation mesh.
#include "enemies/NpcGroup.h"

#include "engine/core/Transform.h"
#include "util/NavMeshUtils.h"

using namespace engine;

namespace cuff {

void NpcGroup::Start() {
    Transform& group = transform();
    // Children in their authored order, so a seed always gives the same places.
    for (int i = 0; i < group.childCount(); ++i) {
        Transform* child = group.GetChild(i);
        Vector3 ground;
        // A bystander with no reachable place nearby stays where it was authored.
        if (!NavMeshUtils::RandomPoint(group.position(), range, ground)) continue;
        // Its authored height over the group's base is its height over the ground.
        child->position(ground + Vector3::up() * child->localPosition().y);
    }
}

}  // namespace cuff
