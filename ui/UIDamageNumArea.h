// UIDamageNumArea: spawns damage numbers over world points; it covers the whole canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace cuff {

class UIDamageNum;

class UIDamageNumArea : public engine::Component {
public:
    engine::Ref<engine::GameObject> damageNumPrefab;  // root carries a UIDamageNum

    // None when nothing is shown (no template, or the point is behind the camera).
    UIDamageNum* Add(int damage, const engine::Vector3& worldPos, bool critical);
    // The value spread by up to +-damage * jitter (rounded half to even).
    UIDamageNum* Add(int damage, float jitter, const engine::Vector3& worldPos, bool critical);

    static void Reflect(engine::TypeBuilder<UIDamageNumArea>& t) {
        t.Field(CUFF_MEMBER(UIDamageNumArea, damageNumPrefab));
    }
};

}  // namespace cuff
