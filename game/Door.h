// Door: the gate marker. The crowd that touches its trigger takes `kind` and consumes the gate.
#pragma once

#include "engine/core/Component.h"
#include "game/PlayerMoveKind.h"

namespace cuff {

class Door : public engine::Component {
public:
    PlayerMoveKind kind = PlayerMoveKind::Normal;
    static void Reflect(engine::TypeBuilder<Door>& t) { t.Field(CUFF_MEMBER(Door, kind)); }
};

}  // namespace cuff
