#include "demo/EffectExhibit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/ui/WorldText.h"

using namespace engine;

namespace cuff {

void EffectExhibit::Start() {
    nextPlay_ = firstPlayAt;
    WorldText* text = GetComponent<WorldText>();
    for (int i = 0; !text && i < transform().childCount(); ++i)
        text = transform().GetChild(i)->gameObject()->GetComponent<WorldText>();
    if (text && !label.empty()) text->text = label;
}

bool EffectExhibit::Clicked() const {
    if (!Input::pointerDown()) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector2 p = Input::pointerPosition();
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, 200.0f) || !hit.collider) return false;
    for (Transform* t = &hit.collider->transform(); t; t = t->parent())
        if (t == &transform()) return true;
    return false;
}

void EffectExhibit::Replay() {
    if (GameObject* old = current_.get()) world().Destroy(old);
    current_.reset();
    if (!effect) return;
    current_ = Instantiate(effect.get(), transform().position() + offset, Quaternion::Euler(rotation));
    ++plays_;
}

void EffectExhibit::Update() {
    clock_ += Time::deltaTime();
    bool due = nextPlay_ >= 0 && clock_ >= nextPlay_;
    if (Clicked() || due) {
        Replay();
        nextPlay_ = replayEvery > 0 ? clock_ + replayEvery : -1;
    }
}

}  // namespace cuff
