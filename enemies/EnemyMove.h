// EnemyMove: a fleeing enemy runner. It signs itself up with the crowd controller, pushes itself
// forward along +z each physics step (harder while the crowd is close), debounces ground contact,
// drops explosives behind it while it is the crowd's target, shows its outline while targeted,
// retires once past the end marker, and freezes and hands itself to the finale when caught.
#pragma once

#include "enemies/EnemyMoveKind.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class Animator;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace cuff {

class EnemyMove : public engine::Component {
public:
    // --- editor ---
    engine::Ref<engine::GameObject> BoomPrefab;  // explosive dropped behind the runner (carries a Boom)

    // --- run state ---
    engine::Ref<engine::Rigidbody> rig;  // destroyed at the catch
    engine::Ref<engine::Animator> ani;   // animator
    EnemyMoveKind kind = EnemyMoveKind::Normal;
    bool isOnGroud = false;  // grounded
    bool leaveGround = false;
    float timer_isOnGround = 0;  // physics seconds since ground contact ended
    bool isEnd = false;          // caught
    bool escaped = false;        // ran past the end marker uncaught (for the run report)
    float speed_onGround = 0;    // forward acceleration of the current tier, grounded
    float speed_noOnGround = 0;  // the same, airborne
    float timer_boomCreat = 0;   // ground-contact time since the last explosive

    // Ground contact may lapse this long (physics time) before the runner counts as airborne.
    static constexpr float kGroundGrace = 0.3f;
    // At a steady forward speed one explosive falls every this many units of track.
    static constexpr float kBoomSpacing = 30.0f;
    static constexpr float kPitchLimit = 25.0f;

    // The crowd's handcuff reached the runner: freeze it and hand it to the finale.
    void BeHit();
    // An angle in [0, 360) as a signed angle: value - 360 above 180, else value.
    static float CheckAngle(float value);
    // Forward accelerations (grounded, airborne) for a runner `ahead` units in front of the crowd.
    struct Tier {
        float onGround, noOnGround;
    };
    static Tier SpeedTier(float ahead);
    // This runner is the crowd's current target.
    bool IsTarget() const;

    static void Reflect(engine::TypeBuilder<EnemyMove>& t);

    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void SetHighlight(bool on);
};

}  // namespace cuff
