// UIHealthBarArea: spawns health bars that follow scene objects; it covers the whole canvas. The
// caller sets the bar's Value and IsShowed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {
class Transform;
}

namespace cuff {

class UIHealthBarHUD;

class UIHealthBarArea : public engine::Component {
public:
    engine::Ref<engine::GameObject> healthBarPrefab;  // root: a UIHealthBarHUD and a UISceneAnchor

    // A bar over target + offset (world units); none without a template.
    UIHealthBarHUD* AddHealthBar(engine::Transform* target, const engine::Vector3& offset);

    static void Reflect(engine::TypeBuilder<UIHealthBarArea>& t) {
        t.Field(CUFF_MEMBER(UIHealthBarArea, healthBarPrefab));
    }
};

}  // namespace cuff
