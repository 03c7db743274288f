// Scene anchor: world point to canvas position, hidden behind the camera.
#include "ui/UISceneAnchor.h"

#include "engine/ui/RectTransform.h"
#include "ui/UIGame.h"

using namespace engine;

namespace cuff {

void UISceneAnchor::FollowPoint(const Vector3& worldPoint) {
    target = nullptr;
    // Must be cleared along with the target: Follow ignores the fixed point once a target has been
    // seen.
    hadTarget_ = false;
    point_ = worldPoint;
    hasPoint_ = true;
    Follow();
}

void UISceneAnchor::Follow() {
    Vector3 world;
    if (Transform* t = target.get()) {
        world = t->position() + sceneOffset;
        // Remembers that a target existed, so that losing it leaves the element in place instead
        // of sending it to an older fixed point.
        hadTarget_ = true;
    } else if (hasPoint_ && !hadTarget_) {
        world = point_;
    } else {
        return;  // nothing to follow, or the target is gone: stay put
    }
    UIGame* ui = UIGame::instance.get();
    if (!ui) return;
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
    RectTransform* rt = rectTransform.get();
    if (!rt) return;
    Vector2 canvas;
    if (!ui->WorldToCanvas(world, canvas)) {
        Hide(true);
        return;
    }
    Hide(false);
    uiPos = canvas + uiOffset;
    rt->anchoredPosition(uiPos);
}

void UISceneAnchor::Hide(bool hide) {
    // Repeated calls must stop here. A second Hide(true) would save the zero scale as shownScale_,
    // and the element would stay invisible after being shown again.
    if (hide == hidden_) return;
    hidden_ = hide;
    if (hide) {
        shownScale_ = transform().localScale();
        transform().localScale({0, 0, 0});
    } else {
        transform().localScale(shownScale_);
    }
}

void UISceneAnchor::Reflect(TypeBuilder<UISceneAnchor>& t) {
    t.Field(CUFF_MEMBER(UISceneAnchor, target))
        .Field(CUFF_MEMBER(UISceneAnchor, sceneOffset))
        .Field(CUFF_MEMBER(UISceneAnchor, uiOffset));
}

}  // namespace cuff
