// EnemyMove: a fleeing enemy runner. Each one signs itself up with the crowd controller when it
// starts; the crowd pursues the one furthest back.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class EnemyMove : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<EnemyMove>& /*t*/) {}

protected:
    void Start() override;
};

}  // namespace cuff
