// UISceneAnchor: keeps a UI element over a point of the 3D scene as the main camera sees it: its
// target's position plus sceneOffset (or, without a target, a fixed world point given by
// FollowPoint), converted by the screen root, plus uiOffset. It places the element at layout time,
// after the cameras have moved, so the element does not trail its point by a frame. While the point
// is behind the camera the element is hidden (scale 0) rather than drawn at its mirror image; a
// target that is destroyed leaves the element where it last was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/ui/LayoutHandler.h"

namespace engine {
class RectTransform;
}

namespace cuff {

class UISceneAnchor : public engine::Component, public engine::LayoutHandler {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 sceneOffset{0, 0, 0};  // world units, added to the target's position
    engine::Vector2 uiOffset{0, 0};        // canvas units, added after conversion
    engine::Vector2 uiPos{0, 0};           // the position last given to the element

    // Follow a fixed world point from now on (the target is cleared).
    void FollowPoint(const engine::Vector3& worldPoint);
    // Places the element now (the UI system also calls this at every layout pass).
    void Follow();
    // True while the followed point is behind the camera.
    bool hidden() const { return hidden_; }

    void OnLayout() override { Follow(); }

    static void Reflect(engine::TypeBuilder<UISceneAnchor>& t);

private:
    void Hide(bool hide);
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector3 point_{0, 0, 0};
    bool hasPoint_ = false;
    bool hadTarget_ = false;
    bool hidden_ = false;
    engine::Vector3 shownScale_{1, 1, 1};
};

}  // namespace cuff
