// The relay's layer test and its events.
#include "util/ColliderTriggerEventReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "util/LayerMaskUtils.h"

using namespace engine;

namespace cuff {

void ColliderTriggerEventReceiver::Awake() {
    // Names from data add to a mask set in code.
    for (const std::string& name : layers) {
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0)
            Log::Warning("ColliderTriggerEventReceiver on '" + gameObject()->name() + "': no layer named \"" + name +
                         "\"");
        else
            layerMask |= 1u << layer;
    }
}

void ColliderTriggerEventReceiver::OnTriggerEnter(Collider& other) {
    if (LayerMaskUtils::Includes(layerMask, other.gameObject()->layer())) onTriggerEnter.Invoke(&other);
}

void ColliderTriggerEventReceiver::OnTriggerExit(Collider& other) {
    if (LayerMaskUtils::Includes(layerMask, other.gameObject()->layer())) onTriggerExit.Invoke(&other);
}

}  // namespace cuff
