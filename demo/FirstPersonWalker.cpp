/*
 * Splits the work between two loops: Update reads the drag and the jump key and eases the view,
 * while FixedUpdate turns the held keys into a velocity along the eased yaw. The two share yaw_
 * and jumpWanted_, which holds a key press until the next physics step.
 */
#include "demo/FirstPersonWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Input.h"

using namespace engine;

namespace cuff {

void FirstPersonWalker::Start() {
    yaw_ = wantedYaw_ = transform().eulerAngles().y;
    if (Transform* e = eye.get()) {
        // Euler angles may come back as 0 to 360, so 350 becomes -10 and fits the clamp around
        // zero.
        float p = e->localEulerAngles().x;
        pitch_ = wantedPitch_ = p > 180 ? p - 360 : p;
    }
}

// Yaw is left unwrapped, so easing from 350 to 370 turns 20 degrees onward and not 340 back.
void FirstPersonWalker::Look(float yawDegrees, float pitchDegrees) {
    wantedYaw_ += yawDegrees;
    wantedPitch_ = std::clamp(wantedPitch_ + pitchDegrees, -pitchLimit, pitchLimit);
}

// Without a capsule the ray is 1 + 0.15 long at the default groundProbe. Objects on the walker's
// own layer do not count as ground.
bool FirstPersonWalker::CheckGround() const {
    auto* capsule = GetComponent<CapsuleCollider>();
    float half = capsule ? capsule->height() * 0.5f : 1.0f;
    Vector3 centre = transform().TransformPoint(capsule ? capsule->center() : Vector3{});
    // Cast from the centre, past the body's own layer, to just under the feet.
    uint32_t mask = Physics::DefaultRaycastLayers & ~(1u << gameObject()->layer());
    return Physics::Raycast(centre, Vector3::down(), half + groundProbe, mask);
}

void FirstPersonWalker::Update() {
    const float dt = Time::deltaTime();
    if (Input::pointerHeld() && !Input::pointerDown()) {
        Vector2 d = Input::pointerDelta();
        // Drag right turns right; drag up looks up (a positive pitch looks down).
        Look(d.x * lookSensitivity, -d.y * lookSensitivity);
    }
    // The exponential makes the easing independent of frame rate: a dt equal to lookSmoothing
    // closes about 63% of the gap, in one frame or several.
    float k = lookSmoothing > 0 ? 1.0f - std::exp(-dt / lookSmoothing) : 1.0f;
    yaw_ += (wantedYaw_ - yaw_) * k;
    pitch_ += (wantedPitch_ - pitch_) * k;
    if (auto* body = GetComponent<Rigidbody>())
        body->rotation(Quaternion::Euler(0, yaw_, 0));
    else
        transform().rotation(Quaternion::Euler(0, yaw_, 0));
    if (Transform* e = eye.get()) e->localRotation(Quaternion::Euler(pitch_, 0, 0));
    if (Input::GetKeyDown(Key::Space)) jumpWanted_ = true;
}

void FirstPersonWalker::FixedUpdate() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    grounded_ = CheckGround();
    float forward = float(Input::GetKey(Key::W) || Input::GetKey(Key::Up)) -
                    float(Input::GetKey(Key::S) || Input::GetKey(Key::Down));
    float right = float(Input::GetKey(Key::D) || Input::GetKey(Key::Right)) -
                  float(Input::GetKey(Key::A) || Input::GetKey(Key::Left));
    Quaternion facing = Quaternion::Euler(0, yaw_, 0);
    Vector3 move = facing * Vector3(right, 0, forward);
    // Two keys at once would give length 1.41 and a faster diagonal walk.
    if (move.sqrMagnitude() > 1) move = move.normalized();
    float speed = walkSpeed * (Input::GetKey(Key::LeftShift) ? runFactor : 1.0f);
    Vector3 v = body->velocity();
    v.x = move.x * speed;
    v.z = move.z * speed;
    if (jumpWanted_ && grounded_) v.y = jumpSpeed;
    // Cleared even in the air, so an early press is not saved up for the landing.
    jumpWanted_ = false;
    body->velocity(v);
}

}  // namespace cuff
