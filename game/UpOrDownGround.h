// UpOrDownGround: the slope marker before a ramp; the crowd remembers its `state` until the next one.
#pragma once

#include "engine/core/Component.h"
#include "game/PlayerMoveKind.h"

namespace cuff {

class UpOrDownGround : public engine::Component {
public:
    GroundUpOrDown state = GroundUpOrDown::DownGround;
    static void Reflect(engine::TypeBuilder<UpOrDownGround>& t) {
        t.Field(CUFF_MEMBER(UpOrDownGround, state));
    }
};

}  // namespace cuff
