// NpcGroup: a group of bystanders that takes up random reachable places around its own position
// when the level starts, so no two runs of different seeds meet the same crowd of onlookers.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class NpcGroup : public engine::Component {
public:
    float range = 4;  // how far from the group's position a bystander may stand

    static void Reflect(engine::TypeBuilder<NpcGroup>& t) { t.Field(CUFF_MEMBER(NpcGroup, range)); }

protected:
    void Start() override;
};

}  // namespace cuff
