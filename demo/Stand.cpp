/*
 * Stateless helpers that find a stand's parts through the transform tree: a click searches upwards
 * from the collider hit, a label searches downwards from the stand.
 */
#include "demo/Stand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/ui/WorldText.h"

using namespace engine;

namespace cuff {

bool PointerDownOn(const Transform& stand) {
    if (!Input::pointerDown()) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector2 p = Input::pointerPosition();
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    RaycastHit hit;
    // Only the collider the ray reports counts, so an object in front of the stand can take the
    // click.
    if (!Physics::Raycast(ray.origin, ray.direction, hit, 200.0f) || !hit.collider) return false;
    for (const Transform* t = &hit.collider->transform(); t; t = t->parent())
        if (t == &stand) return true;
    return false;
}

void LabelStand(Transform& stand, const std::string& label) {
    if (label.empty()) return;
    WorldText* text = stand.gameObject()->GetComponent<WorldText>();
    // Runs only when the stand itself has no text, looks at direct children only, and stops at the
    // first match.
    for (int i = 0; !text && i < stand.childCount(); ++i)
        text = stand.GetChild(i)->gameObject()->GetComponent<WorldText>();
    if (text) text->text = label;
}

}  // namespace cuff
