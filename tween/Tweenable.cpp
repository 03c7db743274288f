// Tweenable: the contract's operations, callable from scene events on any member through the base.
#include "tween/Tweenable.h"

namespace cuff {

void Tweenable::Reflect(engine::TypeBuilder<Tweenable>& t) {
    t.Method("In", &Tweenable::In)
        .Method("Out", &Tweenable::Out)
        .Method("ForceIn", &Tweenable::ForceIn)
        .Method("ForceOut", &Tweenable::ForceOut)
        .Call("State", engine::CallArg::Kind::Bool,
              [](Tweenable& m, const engine::CallArg& a) { m.State(a.b); });
}

}  // namespace cuff
