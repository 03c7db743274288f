/*
 * A throw goes from Idle to Flying in FireAt, to Attached when Update has moved the hook onto the
 * anchor, and back to Idle in Release. Update handles input, flight and the drawn rope;
 * FixedUpdate holds the ball to length_, which is set at the catch and then only shrinks.
 */
#include "demo/GrappleHook.h"

#include <algorithm>

#include "demo/GrappleAnchor.h"
#include "demo/RopeLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/Rope.h"

using namespace engine;

namespace cuff {

void GrappleHook::Start() {
    start_ = transform().position();
    ShowHook(false);
}

void GrappleHook::ShowHook(bool on) {
    if (GameObject* h = hook.get()) h->SetActive(on);
}

bool GrappleHook::FireAt(Vector2 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Transform* best = nullptr;
    // Starting at pickRadius makes the search reject anchors outside it without a separate test.
    float bestDist = pickRadius;
    for (GrappleAnchor* a : world().FindObjectsOfType<GrappleAnchor>()) {
        Vector3 s = cam->WorldToScreenPoint(a->transform().position());
        if (s.z <= 0) continue;  // behind the camera
        float d = Vector2::Distance({s.x, s.y}, screenPoint);
        if (d <= bestDist) {
            bestDist = d;
            best = &a->transform();
        }
    }
    // A miss leaves the current state and anchor as they were.
    if (!best) return false;
    anchor_ = best;
    state_ = State::Flying;
    if (GameObject* h = hook.get()) {
        h->transform().position(transform().position());
        ShowHook(true);
    }
    return true;
}

void GrappleHook::Release() {
    state_ = State::Idle;
    anchor_.reset();
    ShowHook(false);
}

void GrappleHook::Update() {
    if (Input::pointerDown()) FireAt(Input::pointerPosition());
    // Releasing when the anchor is gone also protects the flight code below, which uses anchor_
    // unchecked.
    if (Input::pointerUp() || (state_ != State::Idle && !anchor_)) Release();
    GameObject* h = hook.get();
    if (state_ == State::Flying && h) {
        Vector3 target = anchor_->position();
        Vector3 at = Vector3::MoveTowards(h->transform().position(), target, hookSpeed * Time::deltaTime());
        h->transform().position(at);
        if (Vector3::Distance(at, target) < 1e-3f) {
            state_ = State::Attached;
            // The catch distance becomes the rope length, but not below minLength: 8 stays 8,
            // while 0.5 becomes 1.2.
            length_ = std::max(minLength, Vector3::Distance(transform().position(), target));
        }
    }
    if (h && state_ != State::Idle) {
        if (auto* rope = h->GetComponent<Rope>()) {
            float span = Vector3::Distance(h->transform().position(), transform().position());
            rope->length = state_ == State::Attached ? length_ : span;
        }
    }
}

void GrappleHook::FixedUpdate() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    if (body->position().y < fallLimit) {
        // The rope is dropped before the ball is moved, so it does not pull the ball back from the
        // start point; both velocities are cleared so the fall does not carry on.
        Release();
        body->position(start_);
        body->velocity({});
        body->angularVelocity({});
        return;
    }
    if (state_ != State::Attached || !anchor_) return;
    // At the default reelSpeed, one second of holding takes a rope of 5 to 4.4.
    if (Input::pointerHeld()) length_ = std::max(minLength, length_ - reelSpeed * Time::fixedDeltaTime());
    HoldOnRope(*body, anchor_->position(), length_);
}

}  // namespace cuff
