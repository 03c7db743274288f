// GrappleHook: the player's swinging ball. A press near an anchor on screen fires the hook at it;
// the hook flies out on its rope, catches, and from then on the ball hangs on the rope and swings
// (reeling in a little while held). Letting go drops the rope. Below fallLimit the ball starts over.
// The hook object carries the Rope that is drawn from it to the ball.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"

namespace engine {
class Rigidbody;
class Rope;
}  // namespace engine

namespace cuff {

class GrappleHook : public engine::Component {
public:
    enum class State { Idle, Flying, Attached };

    engine::Ref<engine::GameObject> hook;  // shown while out; holds the Rope to the ball
    float hookSpeed = 25;                  // metres per second in flight
    float pickRadius = 90;                 // pixels around an anchor that count as aiming at it
    float reelSpeed = 0.6f;                // metres per second the rope shortens while held
    float minLength = 1.2f;
    float fallLimit = -4;  // world y below which the ball starts over

    State state() const { return state_; }
    float ropeLength() const { return length_; }
    engine::Transform* anchor() const { return anchor_.get(); }
    // Fires at the anchor nearest to the screen point within pickRadius; false when none is near.
    bool FireAt(engine::Vector2 screenPoint);
    void Release();

    static void Reflect(engine::TypeBuilder<GrappleHook>& t) {
        t.Field(CUFF_MEMBER(GrappleHook, hook))
            .Field(CUFF_MEMBER(GrappleHook, hookSpeed))
            .Field(CUFF_MEMBER(GrappleHook, pickRadius))
            .Field(CUFF_MEMBER(GrappleHook, reelSpeed))
            .Field(CUFF_MEMBER(GrappleHook, minLength))
            .Field(CUFF_MEMBER(GrappleHook, fallLimit))
            .Method(CUFF_MEMBER(GrappleHook, Release));
    }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ShowHook(bool on);

    State state_ = State::Idle;
    engine::Ref<engine::Transform> anchor_;
    float length_ = 0;
    engine::Vector3 start_;
};

}  // namespace cuff
