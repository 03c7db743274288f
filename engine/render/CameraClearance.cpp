// CameraClearance: shrinking out of the camera's way.
#include "engine/render/CameraClearance.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraClearance::Start() {
    if (!target) target = &transform();
    restScale_ = target->localScale();
    started_ = true;
}

void CameraClearance::LateUpdate() {
    Transform* t = target.get();
    Camera* cam = Camera::main();
    if (!t || !cam) return;
    Vector3 at = transform().position() + centre;
    bool clear = Vector3::Distance(at, cam->transform().position()) >= radius;
    float step = shrinkTime > 0 ? Time::deltaTime() / shrinkTime : 1.0f;
    float was = shown_;
    shown_ = std::clamp(shown_ + (clear ? step : -step), 0.0f, 1.0f);
    if (shown_ == was) return;
    // Never quite zero: a degenerate matrix would make no normals at all.
    float s = std::max(shown_ * shown_ * (3 - 2 * shown_), 0.001f);
    t->localScale(restScale_ * s);
}

void CameraClearance::OnDisable() {
    if (started_ && target) target->localScale(restScale_);
    shown_ = 1;
}

}  // namespace engine
