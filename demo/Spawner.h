// Spawner: places copies of a template at an interval, each removed after its lifetime, each one
// offset further than the last; raises onSpawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"

namespace cuff {

class Spawner : public engine::Component {
public:
    engine::Ref<engine::GameObject> prefab;
    float interval = 1;
    float lifetime = 2;
    engine::Vector3 offset{0, 0, 0};
    engine::Event onSpawn;
    int spawned = 0;
    static void Reflect(engine::TypeBuilder<Spawner>& t) {
        t.Field(CUFF_MEMBER(Spawner, prefab))
            .Field(CUFF_MEMBER(Spawner, interval))
            .Field(CUFF_MEMBER(Spawner, lifetime))
            .Field(CUFF_MEMBER(Spawner, offset))
            .Field(CUFF_MEMBER(Spawner, onSpawn));
    }

protected:
    void Update() override;

private:
    float timer_ = 0;
};

}  // namespace cuff
