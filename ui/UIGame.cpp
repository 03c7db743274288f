// Screen root: the page table and the world-to-canvas conversion.
#include "ui/UIGame.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/UIDamageNumArea.h"
#include "ui/UIHealthBarArea.h"
#include "ui/UIHudArea.h"
#include "ui/UIPage.h"
#include "ui/UIPopTip.h"

using namespace engine;

namespace cuff {

// Projects scene points through the main camera and scales them to this object's rect, so that
// widgets can sit over things in the world. Both WorldToCanvas overloads go through MainCamera and
// ViewportToCanvas. ShowPoints reaches the number area through the shared instance, which Awake
// sets, so it returns none before that.
Ref<UIGame> UIGame::instance;

namespace {
// Looked up on each call, so a change of main camera takes effect at once; null when the manager
// or its camera is missing.
Camera* MainCamera() {
    CameraManager* cm = CameraManager::instance.get();
    return cm ? cm->main.get() : nullptr;
}
}  // namespace

// There is no depth test here; callers that must drop points behind the camera use the bool
// overload.
Vector2 UIGame::WorldToCanvas(const Vector3& worldPos) const {
    Camera* cam = MainCamera();
    if (!cam) return {0, 0};
    return ViewportToCanvas(cam->WorldToViewportPoint(worldPos));
}

bool UIGame::WorldToCanvas(const Vector3& worldPos, Vector2& out) const {
    Camera* cam = MainCamera();
    if (!cam) return false;
    // Viewport z is the distance in front of the camera.
    const Vector3 vp = cam->WorldToViewportPoint(worldPos);
    // Written as a negated comparison so that a NaN depth is rejected along with zero and negative
    // ones.
    if (!(vp.z > 0)) return false;
    out = ViewportToCanvas(vp);
    return true;
}

Vector2 UIGame::ViewportToCanvas(const Vector3& vp) const {
    Vector2 size{0, 0};
    if (auto* rt = GetComponent<RectTransform>()) {
        Rect r = rt->rect();
        size = {r.width, r.height};
    }
    // Moves the origin from the corner to the centre: on a canvas 1000 wide, vp.x 0.5 gives 0 and
    // 1 gives 500.
    return {vp.x * size.x - size.x * 0.5f, vp.y * size.y - size.y * 0.5f};
}

UIHudItem* UIGame::ShowPoints(int value, const Vector3& worldPos, Transform* follow) {
    UIGame* ui = instance.get();
    UIHudArea* area = ui ? ui->areaHud.get() : nullptr;
    return area ? area->Add(value, worldPos, UIHudArea::Type::AddPoint, follow) : nullptr;
}

void UIGame::Reflect(TypeBuilder<UIGame>& t) {
    t.Field(CUFF_MEMBER(UIGame, areaAdapter))
        .Field(CUFF_MEMBER(UIGame, pageMenu))
        .Field(CUFF_MEMBER(UIGame, pageOptions))
        .Field(CUFF_MEMBER(UIGame, pageLevels))
        .Field(CUFF_MEMBER(UIGame, pageShop))
        .Field(CUFF_MEMBER(UIGame, pageGame))
        .Field(CUFF_MEMBER(UIGame, pagePause))
        .Field(CUFF_MEMBER(UIGame, pageFailed))
        .Field(CUFF_MEMBER(UIGame, pageSucceeded))
        .Field(CUFF_MEMBER(UIGame, pageAdFailed))
        .Field(CUFF_MEMBER(UIGame, popTipNotification))
        .Field(CUFF_MEMBER(UIGame, popTipGeneral))
        .Field(CUFF_MEMBER(UIGame, areaHud))
        .Field(CUFF_MEMBER(UIGame, areaHealthBar))
        .Field(CUFF_MEMBER(UIGame, areaDamageNum))
        .Field(CUFF_MEMBER(UIGame, adapterOffesetCommon))
        .Field(CUFF_MEMBER(UIGame, adapterOffesetNotch));
}

}  // namespace cuff
