// Health-bar area: spawn and anchor.
#include "ui/UIHealthBarArea.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "ui/UIHealthBarHUD.h"
#include "ui/UISceneAnchor.h"

using namespace engine;

namespace cuff {

// Copies the bar template under the area, destroys the copy again if its root has no
// UIHealthBarHUD, and ties it to the target through its UISceneAnchor. A copy without an anchor is
// still returned, but follows nothing.
UIHealthBarHUD* UIHealthBarArea::AddHealthBar(Transform* target, const Vector3& offset) {
    if (!healthBarPrefab) return nullptr;
    GameObject* copy = Instantiate(healthBarPrefab.get(), &transform());
    UIHealthBarHUD* bar = copy->GetComponent<UIHealthBarHUD>();
    if (!bar) {
        world().Destroy(copy);
        return nullptr;
    }
    if (auto* anchor = copy->GetComponent<UISceneAnchor>()) {
        anchor->target = target;
        anchor->sceneOffset = offset;
        anchor->Follow();
    }
    return bar;
}

}  // namespace cuff
