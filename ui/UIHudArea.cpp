// Floating-number area: template by kind, spawn, place, start.
#include "ui/UIHudArea.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIGame.h"
#include "ui/UIHudItem.h"
#include "ui/UISceneAnchor.h"

using namespace engine;

namespace cuff {

// Turns a value and a scene point into a floating number. Add picks the template by kind, checks
// that the point can be shown, spawns and places the copy, then starts it.
void UIHudArea::PrefabInfo::Reflect(TypeBuilder<PrefabInfo>& t) {
    t.Field(CUFF_MEMBER(PrefabInfo, type)).Field(CUFF_MEMBER(PrefabInfo, prefab));
}

UIHudItem* UIHudArea::Add(int value, const Vector3& worldPos, Type type, Transform* follow) {
    UIGame* ui = UIGame::instance.get();
    if (!ui) return nullptr;
    const PrefabInfo* info = nullptr;
    // The first entry of a kind wins; later duplicates are ignored.
    for (const PrefabInfo& p : prefabInfos)
        if (p.type == type) {
            info = &p;
            break;
        }
    if (!info || !info->prefab) return nullptr;
    Vector2 canvas{0, 0};
    bool inView = ui->WorldToCanvas(worldPos, canvas);
    // Asked of the template, so a number that cannot be shown is refused before anything is
    // spawned.
    const bool anchored = info->prefab->GetComponent<UISceneAnchor>() != nullptr;
    if (!inView && !anchored) return nullptr;

    GameObject* copy = Instantiate(info->prefab.get(), &transform());
    UIHudItem* item = copy->GetComponentInChildren<UIHudItem>();
    if (!item) {
        world().Destroy(copy);
        return nullptr;
    }
    item->spawned = copy;
    item->Point(value);
    // For an anchored number out of view, canvas is still (0, 0); the anchor step below handles
    // its placing.
    if (auto* rt = copy->GetComponent<RectTransform>()) rt->anchoredPosition(canvas);
    if (auto* anchor = copy->GetComponent<UISceneAnchor>()) {
        if (follow) {
            anchor->target = follow;
            // An object at (1, 0, 0) and a point at (1, 2, 0) give the offset (0, 2, 0).
            anchor->sceneOffset = worldPos - follow->position();
            anchor->Follow();
        } else {
            anchor->FollowPoint(worldPos);
        }
    }
    item->In();
    return item;
}

void UIHudArea::Reflect(TypeBuilder<UIHudArea>& t) { t.Field(CUFF_MEMBER(UIHudArea, prefabInfos)); }

}  // namespace cuff
