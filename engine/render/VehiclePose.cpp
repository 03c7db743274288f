// Vehicle sway and wheel spin.
#include "engine/render/VehiclePose.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

namespace engine {

// Animates a vehicle model from its own motion. Start records the rest poses and fills the wheel
// list through Collect; LateUpdate then turns distance travelled into wheel spin and a running
// clock into body sway. Poses are rebuilt from the rest values each time, so rounding errors do
// not build up in the transforms.
void VehiclePose::Start() {
    if (!body) body = transform().Find("Body");
    if (Transform* b = body.get()) {
        bodyRestRotation = b->localRotation();
        bodyRestPosition = b->localPosition();
    }
    wheels_.clear();
    Collect(transform());
    lastPosition = transform().position();
}

void VehiclePose::Collect(Transform& t) {
    for (Transform* c : t.children()) {
        // A wheel's own parts (hub, tyre) turn with it.
        if (c->gameObject()->name().rfind("Wheel", 0) == 0)
            wheels_.push_back({c, c->localRotation()});
        else
            Collect(*c);
    }
}

void VehiclePose::LateUpdate() {
    Animator* a = GetComponent<Animator>();
    if (a && !a->enabled()) return;
    float dt = a ? a->PlaybackDelta() : Time::deltaTime();

    Vector3 p = transform().position();
    // The dot product keeps only motion along the forward axis: sliding sideways adds nothing and
    // reversing gives a negative value.
    float travel = Vector3::Dot(p - lastPosition, transform().forward());
    lastPosition = p;
    // Distance over radius is an angle in radians: 0.35 travelled on a 0.35 wheel is 1 radian,
    // about 57.3 degrees. fmod keeps the sign.
    if (wheelRadius > 0) wheelAngle_ = std::fmod(wheelAngle_ + travel / wheelRadius * Mathf::Rad2Deg, 360.0f);
    for (const Wheel& w : wheels_)
        if (Transform* t = w.transform.get()) t->localRotation(w.rest * Quaternion::Euler(wheelAngle_, 0, 0));

    clock_ += dt;
    // Keeps the clock small for float precision. At 0.8 sways per second, 1000 seconds is 800
    // whole sways, so the phase carries on unbroken.
    if (clock_ > 1000) clock_ -= 1000;
    if (Transform* b = body.get()) {
        float phase = 6.2831853f * swayFrequency * clock_;
        b->localRotation(bodyRestRotation * Quaternion::Euler(0.3f * swayAngle * std::sin(2 * phase), 0,
                                                              swayAngle * std::sin(phase)));
        b->localPosition(bodyRestPosition + Vector3(0, bobHeight * std::sin(2 * phase), 0));
    }
}

void VehiclePose::Reflect(TypeBuilder<VehiclePose>& t) {
    t.Field(CUFF_MEMBER(VehiclePose, body))
        .Field(CUFF_MEMBER(VehiclePose, swayAngle))
        .Field(CUFF_MEMBER(VehiclePose, swayFrequency))
        .Field(CUFF_MEMBER(VehiclePose, bobHeight))
        .Field(CUFF_MEMBER(VehiclePose, wheelRadius));
}

}  // namespace engine
