// GrappleAnchor: a point the grappling hook can catch on (its object's position).
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class GrappleAnchor : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<GrappleAnchor>&) {}
};

}  // namespace cuff
