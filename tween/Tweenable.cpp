// Tweenable: the contract's operations, callable from scene events on any member through the base.
#include "tween/Tweenable.h"

namespace cuff {

void Tweenable::Reflect(engine::TypeBuilder<Tweenable>& t) {
    t.Method(CUFF_MEMBER(Tweenable, In))
        .Method(CUFF_MEMBER(Tweenable, Out))
        .Method(CUFF_MEMBER(Tweenable, ForceIn))
        .Method(CUFF_MEMBER(Tweenable, ForceOut))
        .Call("State", engine::CallArg::Kind::Bool,
              [](Tweenable& m, const engine::CallArg& a) { m.State(a.b); });
}

}  // namespace cuff
