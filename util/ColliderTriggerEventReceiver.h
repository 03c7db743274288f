// ColliderTriggerEventReceiver: relays the trigger contacts of chosen layers as events that carry
// the other collider, so data files can wire a trigger volume to any method taking a collider.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/physics/Collider.h"

namespace cuff {

class ColliderTriggerEventReceiver : public engine::Component {
public:
    using TriggerEvent = engine::ArgEvent<engine::Collider>;

    // Layers whose colliders are relayed. In data a list of layer names, read at Awake.
    uint32_t layerMask = 0;
    std::vector<std::string> layers;
    TriggerEvent onTriggerEnter;  // with the entering collider
    TriggerEvent onTriggerExit;   // with the leaving collider

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<ColliderTriggerEventReceiver>& t) {
        t.Field("layerMask", &ColliderTriggerEventReceiver::layers)
            .Field(CUFF_MEMBER(ColliderTriggerEventReceiver, onTriggerEnter))
            .Field(CUFF_MEMBER(ColliderTriggerEventReceiver, onTriggerExit));
    }

protected:
    void Awake() override;
};

}  // namespace cuff
