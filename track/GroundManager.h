// GroundManager: holder of the track's bridge (first child) and ground (second child) sections.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

class GroundManager : public engine::Component {
public:
    engine::Ref<engine::Transform> BridgeTra;              // first child, taken at creation
    engine::Ref<engine::Transform> GroundTra;              // second child, taken at creation
    engine::Ref<engine::GameObject> BridgePre, GroundPre;  // kept for the scene; nothing spawns them

    static void Reflect(engine::TypeBuilder<GroundManager>& t) {
        t.Field(CUFF_MEMBER(GroundManager, BridgePre)).Field(CUFF_MEMBER(GroundManager, GroundPre));
    }

protected:
    void Awake() override {
        if (transform().childCount() > 0) BridgeTra = transform().GetChild(0);
        if (transform().childCount() > 1) GroundTra = transform().GetChild(1);
    }
};

}  // namespace cuff
