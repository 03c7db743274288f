// Applies the scene's ignored layer pairs; an unknown layer name is an authoring error, said once.
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void LayerCollisionMatrix::Awake() {
    for (const LayerPair& p : ignore) {
        int a = LayerMask::NameToLayer(p.a), b = LayerMask::NameToLayer(p.b);
        if (a < 0 || b < 0) {
            Log::Error("LayerCollisionMatrix on '" + gameObject()->name() + "': unknown layer \"" +
                       (a < 0 ? p.a : p.b) + "\"");
            continue;
        }
        PhysicsSystem::Of(world()).physicsWorld().SetLayersCollide(a, b, false);
    }
}

}  // namespace engine
