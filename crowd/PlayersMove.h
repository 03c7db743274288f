// PlayersMove: the crowd controller. The single place that moves the crowd's body: the forward push,
// the one input (hold), tilt in the air, per-kind speed caps, ground contact, slope markers and
// gates, target choice, the members' animators, and the vehicle kind / shield / hit points.
#pragma once

#include <vector>

#include "audio/AudioData.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"
#include "game/PlayerMoveKind.h"

namespace engine {
class Rigidbody;
class Animator;
class TrailRenderer;
class Collider;
class Rope;
struct Collision;
}  // namespace engine

namespace cuff {

class EnemyMove;

// Motion constants of one vehicle kind.
struct KindMotion {
    float holdAcceleration;   // pointer held on the ground
    float glideAcceleration;  // pointer released in the air
    float memberTiltLimit;    // degrees, pointer held in the air
    bool capped;
    float capThreshold;  // forward speed above which the cap applies
    float capValue;      // the forward speed written then
};
const KindMotion& MotionOf(PlayerMoveKind kind);

class PlayersMove : public engine::Component {
public:
    static engine::Ref<PlayersMove> instance;

    // --- editor ---
    engine::Ref<engine::GameObject> RunRope, MotorRope, CarRope, AirRope, RocketRope;
    engine::Ref<engine::Transform> RunRopeEnd, MotorRopeEnd, CarRopeEnd, AirRopeEnd, RocketRopeEnd;
    engine::Ref<engine::GameObject> FxPrefab;
    std::vector<engine::Ref<engine::Transform>> bloods;              // hit-point pips
    engine::Ref<engine::Transform> Normal, Motor, Car, Air, Rocket;  // vehicle bodies
    // Hands, one per kind (Tra: Transform).
    engine::Ref<engine::Transform> handTraRun, handTraMotor, handTraCar, handTraAir, handTraRocket;
    engine::Ref<engine::GameObject> shouKaoPrefab;  // handcuff
    engine::Ref<engine::GameObject> fx_shouKao;     // handcuff effect
    GroundUpOrDown groundState = GroundUpOrDown::DownGround;
    // Sounds of what the crowd does; each may be none.
    engine::Ref<cuff::AudioData> audioThrow;          // a handcuff leaves the hand
    engine::Ref<cuff::AudioData> audioCatch;          // it reaches its runner
    engine::Ref<cuff::AudioData> audioVehicleChange;  // the kind changes
    engine::Ref<cuff::AudioData> audioLanding;        // back on the ground after counting as airborne

    // --- run state (public: other parts of the game read and write some of it) ---
    std::vector<engine::Ref<EnemyMove>> enemies;
    engine::Ref<EnemyMove> minEnemy;
    engine::Ref<engine::Rigidbody> rig;  // rigidbody
    std::vector<engine::Ref<engine::Transform>> currentPlayerNum;
    std::vector<engine::Ref<engine::Animator>> anis;  // animators
    bool isOnGroud = false;                           // grounded
    bool leaveGround = false;
    float timer_isOnGround = 0;
    float timer_Cd = 0;  // cooldown
    float timer_Cd_reduce = 0;
    engine::Ref<engine::Rope> currentRope;  // the rope of the throw in progress
    engine::Ref<engine::Transform> currtRopeEndTra;  // rope end
    engine::Ref<engine::Transform> startRopeInTra;   // rope rest
    float disStarShouKaoWithEnemy = 0;               // throw distance
    engine::Ref<engine::GameObject> currentShouKao;  // handcuff
    bool isCd = false;                               // cooldown
    bool isEnd = false;
    bool isFirst_NoCatch = true;
    bool isFirst_CatchUp = true;
    bool cd_reduceSpeed = false;  // slope cooldown
    // Pursuit: a handcuff is thrown once the target is closer than kThrowRange along z, and catches
    // it once within kCatchDistance.
    static constexpr float kThrowRange = 15.0f;
    static constexpr float kCatchDistance = 1.0f;
    // For the run report: kind changes made through Kind, and hits taken through Hp.
    int kindChanges = 0;
    int hits = 0;

    PlayerMoveKind Kind() const { return kind; }
    void Kind(PlayerMoveKind v);
    int HuDun() const { return huDun; }  // shield
    void HuDun(int v);
    int Hp() const { return hp; }
    void Hp(int v);

    // Registers a member: its transform, its first active animator, and a Player marker.
    void AddPlayer(engine::Transform* tra);
    // An Euler angle in [0, 360) as a signed angle in (-180, 180].
    static float CheckAngle(float value);

    // The pointer state the motion step reads; the game reads the primary pointer through Input.
    static bool PointerHeld();

    static void Reflect(engine::TypeBuilder<PlayersMove>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

public:
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    EnemyMove* MinDisEnemy() const;
    void MoveCon(float dt);  // motion
    void AnimatorStep();
    void ShowBody(PlayerMoveKind k);
    // Pursuit (PlayersMovePursuit.cpp): the per-frame throw check and the per-step handcuff flight.
    void ThrowCheck();
    void ShouKaoStep(float dt);  // handcuff flight
    void RopeBackToRest();

    struct TrailLookup {
        engine::Ref<engine::TrailRenderer> trail;
        bool searched = false;
    };
    std::vector<TrailLookup> aniTrails_;  // by index of anis
    int hp = 0;
    int huDun = 0;  // shield
    PlayerMoveKind kind = PlayerMoveKind::Normal;
};

}  // namespace cuff
