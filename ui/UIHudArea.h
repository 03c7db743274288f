// UIHudArea: spawns floating numbers (UIHudItem) over points of the 3D scene. The area covers the
// whole canvas; a number's template is either the item itself or a holder with a UISceneAnchor
// whose child is the item, in which case the number stays over its world point (or its follow
// object) while the camera moves, and drifts from there. A number whose point is behind the camera
// is not spawned unless an anchor can show it once it comes into view.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {
class Transform;
}

namespace cuff {

CUFF_ENUM(HudNumberType, AddPoint)

class UIHudItem;

class UIHudArea : public engine::Component {
public:
    using Type = HudNumberType;
    struct PrefabInfo {
        Type type = Type::AddPoint;
        engine::Ref<engine::GameObject> prefab;
        static void Reflect(engine::TypeBuilder<PrefabInfo>& t);
    };

    std::vector<PrefabInfo> prefabInfos;

    // Spawns a number showing "+ value" over worldPos (a full 3D point). With follow, an anchored
    // number keeps its offset from that object. None when nothing was spawned.
    UIHudItem* Add(int value, const engine::Vector3& worldPos, Type type,
                   engine::Transform* follow = nullptr);

    static void Reflect(engine::TypeBuilder<UIHudArea>& t);
};

}  // namespace cuff
