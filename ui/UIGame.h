// UIGame: the screen root on the canvas. Holds the game's pages, the pop-tip queues, the floating
// number and health-bar areas, and converts world positions to canvas positions for widgets that
// follow something in the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace cuff {

class UIPage;
class UIPopTip;
class UIHudArea;
class UIHealthBarArea;
class UIDamageNumArea;
class UIHudItem;

class UIGame : public engine::Component {
public:
    static engine::Ref<UIGame> instance;

    engine::Ref<engine::RectTransform> areaAdapter;
    engine::Ref<UIPage> pageMenu, pageOptions, pageLevels, pageShop, pageGame, pagePause, pageFailed,
        pageSucceeded, pageAdFailed;
    engine::Ref<UIPopTip> popTipNotification, popTipGeneral;
    engine::Ref<UIHudArea> areaHud;
    engine::Ref<UIHealthBarArea> areaHealthBar;
    engine::Ref<UIDamageNumArea> areaDamageNum;
    engine::Vector2 adapterOffesetCommon;  // layout offset, no notch (kept for the scene; nothing reads it)
    engine::Vector2 adapterOffesetNotch;   // layout offset, notched screens (likewise)

    // Where a widget anchored at the canvas centre lies over worldPos as the main camera sees it.
    // (0, 0) without a camera holder or camera.
    engine::Vector2 WorldToCanvas(const engine::Vector3& worldPos) const;
    // The same, false (and out untouched) when there is no camera or the point lies behind it:
    // a projection mirrors such points, so they have no honest place on the canvas.
    bool WorldToCanvas(const engine::Vector3& worldPos, engine::Vector2& out) const;

    // A "+ value" number over worldPos on the running screen's floating-number area; with follow,
    // it keeps its offset from that object as both move. None without a screen root or area.
    static UIHudItem* ShowPoints(int value, const engine::Vector3& worldPos,
                                 engine::Transform* follow = nullptr);

    static void Reflect(engine::TypeBuilder<UIGame>& t);

protected:
    void Awake() override { instance = this; }

private:
    // A viewport point (0..1 across the camera's view) on this root's canvas, centre origin.
    engine::Vector2 ViewportToCanvas(const engine::Vector3& vp) const;
};

}  // namespace cuff
