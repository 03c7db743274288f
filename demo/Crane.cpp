/*
 * Each physics step runs one phase, which changes the trolley's x or the cable length; FixedUpdate
 * then hangs the hook on that length and puts any carried crate under it. Raise ends with a
 * decision at the top: carry the load across, or let ChooseNext pick a crate. Travel normally
 * leads to Lower, which grabs or releases and returns to Raise. side_ does not change while a
 * crate is carried, so the drop side is 1 - side_.
 */
#include "demo/Crane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "demo/RopeLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Rope.h"

using namespace engine;

namespace cuff {

namespace {
constexpr float kMaxSettle = 4.0f;  // seconds
}  // namespace

// Raise with the cable already at its minimum makes the first working step go straight to
// ChooseNext.
void Crane::Start() {
    cable_ = cableMin;
    phase_ = Phase::Raise;
}

// The result is in the frame of the trolley's localPosition, so crate and trolley x can be
// compared; without a parent both are world x.
float Crane::LocalX(const Vector3& world) const {
    Transform* t = trolley.get();
    Transform* boom = t ? t->parent() : nullptr;
    return boom ? boom->InverseTransformPoint(world).x : world.x;
}

Rigidbody* Crane::CrateNear(float localX) const {
    Transform* root = crates.get();
    if (!root) return nullptr;
    Rigidbody* best = nullptr;
    float bestHeight = -std::numeric_limits<float>::infinity();
    // The top crate of a stack comes first.
    for (int i = 0; i < root->childCount(); ++i) {
        auto* body = root->GetChild(i)->gameObject()->GetComponent<Rigidbody>();
        if (!body || body == carried_.get()) continue;
        Vector3 p = body->position();
        if (std::fabs(LocalX(p) - localX) > sideReach) continue;
        if (p.y > bestHeight) {
            bestHeight = p.y;
            best = body;
        }
    }
    return best;
}

// With hangBelow 0.55 the ray covers 0.45 to 0.65 below the crate's centre. Carrying nothing
// counts as clear.
bool Crane::ClearBelowCarried() const {
    Rigidbody* c = carried_.get();
    if (!c) return true;
    // From just under the crate's bottom: is anything within a hand's breadth?
    Vector3 from = c->position() + Vector3(0, -(hangBelow - 0.1f), 0);
    return !Physics::Raycast(from, Vector3::down(), 0.2f);
}

// If both sides are empty, side_ still flips and the trolley goes there without a target, so an
// idle crane shuttles between the sides and looks again at each end.
void Crane::ChooseNext() {
    float sides[2] = {sideA, sideB};
    Rigidbody* next = CrateNear(sides[side_]);
    if (!next) {
        side_ = 1 - side_;
        next = CrateNear(sides[side_]);
    }
    target_ = next;
    travelTo_ = next ? LocalX(next->position()) : sides[side_];
    phase_ = Phase::Travel;
}

void Crane::FixedUpdate() {
    Transform* t = trolley.get();
    Rigidbody* h = hook.get();
    if (!t || !h) return;
    const float dt = Time::fixedDeltaTime();
    float sides[2] = {sideA, sideB};
    switch (phase_) {
        case Phase::Travel: {
            Vector3 lp = t->localPosition();
            lp.x = Mathf::MoveTowards(lp.x, travelTo_, trolleySpeed * dt);
            t->localPosition(lp);
            if (std::fabs(lp.x - travelTo_) > 1e-4f) {
                settling_ = 0;
                break;
            }
            // Lower only once the hook hangs still under the trolley (or has had time enough to),
            // so a load is not swung into what stands below.
            settling_ += dt;
            Vector3 off = h->position() - t->position();
            bool still = std::hypot(off.x, off.z) < 0.12f && h->velocity().magnitude() < 0.25f;
            if (still || settling_ > kMaxSettle) phase_ = carried_ || target_ ? Phase::Lower : Phase::Raise;
            break;
        }
        case Phase::Lower: {
            cable_ = std::min(cableMax, cable_ + cableSpeed * dt);
            if (Rigidbody* c = carried_.get()) {
                // At full cable length the crate is let go even with nothing below, or this phase
                // would not end.
                if (!ClearBelowCarried() || cable_ >= cableMax) {
                    c->isKinematic(false);
                    c->velocity(h->velocity());
                    carried_.reset();
                    ++delivered_;
                    phase_ = Phase::Raise;
                }
            } else if (Rigidbody* c = target_.get()) {
                Vector3 grab = c->position() + Vector3(0, hangBelow, 0);
                Vector3 d = h->position() - grab;
                // A crate centred at y 0.5 has its grab point at 1.05, so the hook takes it from
                // height 1.10 downward.
                if (std::hypot(d.x, d.z) <= grabRadius && d.y <= 0.05f) {
                    carried_ = c;
                    c->isKinematic(true);
                    target_.reset();
                    phase_ = Phase::Raise;
                } else if (cable_ >= cableMax) {
                    target_.reset();  // missed: try again from the top
                    phase_ = Phase::Raise;
                }
            } else {
                phase_ = Phase::Raise;
            }
            break;
        }
        case Phase::Raise:
            cable_ = std::max(cableMin, cable_ - cableSpeed * dt);
            if (cable_ <= cableMin) {
                if (carried_) {
                    travelTo_ = sides[1 - side_];
                    phase_ = Phase::Travel;
                } else {
                    ChooseNext();
                }
            }
            break;
    }
    // This follows the switch so that a new length or a fresh grab takes effect in the same step.
    HoldOnRope(*h, t->position(), cable_);
    if (Rigidbody* c = carried_.get()) {
        c->MovePosition(h->position() + Vector3(0, -hangBelow, 0));
        c->MoveRotation(Quaternion::identity());
    }
    if (auto* rope = t->gameObject()->GetComponent<Rope>()) rope->length = cable_;
}

}  // namespace cuff
