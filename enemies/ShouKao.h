// ShouKao: tags a handcuff object (the thrown one and the model on a caught runner). The flight is
// the crowd controller's; the model is switched on by the runner.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class ShouKao : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<ShouKao>& /*t*/) {}
};

}  // namespace cuff
