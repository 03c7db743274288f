// Screen root: the page table and the world-to-canvas conversion.
#include "ui/UIGame.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/UIPage.h"

using namespace engine;

namespace cuff {

Ref<UIGame> UIGame::instance;

Vector2 UIGame::WorldToCanvas(const Vector3& worldPos) const {
    CameraManager* cm = CameraManager::instance.get();
    Camera* cam = cm ? cm->main.get() : nullptr;
    if (!cam) return {0, 0};
    Vector3 vp = cam->WorldToViewportPoint(worldPos);
    Vector2 size{0, 0};
    if (auto* rt = GetComponent<RectTransform>()) {
        Rect r = rt->rect();
        size = {r.width, r.height};
    }
    return {vp.x * size.x - size.x * 0.5f, vp.y * size.y - size.y * 0.5f};
}

void UIGame::Reflect(TypeBuilder<UIGame>& t) {
    t.Field("areaAdapter", &UIGame::areaAdapter)
        .Field("pageMenu", &UIGame::pageMenu)
        .Field("pageOptions", &UIGame::pageOptions)
        .Field("pageLevels", &UIGame::pageLevels)
        .Field("pageShop", &UIGame::pageShop)
        .Field("pageGame", &UIGame::pageGame)
        .Field("pagePause", &UIGame::pagePause)
        .Field("pageFailed", &UIGame::pageFailed)
        .Field("pageSucceeded", &UIGame::pageSucceeded)
        .Field("pageAdFailed", &UIGame::pageAdFailed)
        .Field("adapterOffesetCommon", &UIGame::adapterOffesetCommon)
        .Field("adapterOffesetNotch", &UIGame::adapterOffesetNotch);
}

}  // namespace cuff
