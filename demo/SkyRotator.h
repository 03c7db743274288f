// SkyRotator: turns the sky — the cloud layer of the RenderSettings on its object and, when given,
// the sun about the world's up axis — at a steady rate, so the light and shadows wheel round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

class SkyRotator : public engine::Component {
public:
    float degreesPerSecond = 4;
    engine::Ref<engine::Transform> sun;

    static void Reflect(engine::TypeBuilder<SkyRotator>& t) {
        t.Field(CUFF_MEMBER(SkyRotator, degreesPerSecond)).Field(CUFF_MEMBER(SkyRotator, sun));
    }

protected:
    void Update() override;
};

}  // namespace cuff
