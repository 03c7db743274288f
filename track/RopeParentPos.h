// RopeParentPos: keeps its object at the offset from the crowd it had at the start, following the
// crowd's translation but never its rotation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class RopeParentPos : public engine::Component {
public:
    engine::Vector3 startPosdis;  // own position minus the crowd's, taken before the first frame

    static void Reflect(engine::TypeBuilder<RopeParentPos>& t) {
        t.Field(CUFF_MEMBER(RopeParentPos, startPosdis));
    }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace cuff
