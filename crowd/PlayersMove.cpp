// Crowd controller: motion step, contacts, target choice, animator step, kind / shield / hit points.
#include "crowd/PlayersMove.h"

#include "crowd/Player.h"
#include "enemies/EnemyMove.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/Analytics.h"
#include "game/Door.h"
#include "game/GameManager.h"
#include "game/UpOrDownGround.h"
#include "tween/TweenScale.h"

using namespace engine;

namespace cuff {

Ref<PlayersMove> PlayersMove::instance;

// Rows are indexed by the enum's numeric value, so the table must keep the enum's order. A value
// outside 0 to 4 reads the Normal row.
const KindMotion& MotionOf(PlayerMoveKind kind) {
    // On foot the cap is written as 40 once the speed passes 30: the quirk is part of the feel.
    static const KindMotion table[] = {
        {2.0f, 2.2f, 50.0f, true, 30.0f, 40.0f},  // Normal
        {3.0f, 3.0f, 60.0f, true, 50.0f, 50.0f},  // Motor
        {3.0f, 4.0f, 40.0f, true, 60.0f, 60.0f},  // Car
        {5.0f, 6.0f, 40.0f, false, 0, 0},         // Air
        {7.0f, 8.0f, 50.0f, false, 0, 0},         // Rocket
    };
    int i = static_cast<int>(kind);
    return table[i < 0 || i > 4 ? 0 : i];
}

// Shifts by half a turn and back with the sign restored: 345 becomes 165, then -15; 15 becomes
// -165, then 15. Exactly 180 stays 180, since a is then 0 and takes the second branch.
float PlayersMove::CheckAngle(float value) {
    float a = value - 180.0f;
    return a > 0 ? a - 180.0f : a + 180.0f;
}

bool PlayersMove::PointerHeld() { return Input::pointerHeld(); }

void PlayersMove::Awake() { instance = this; }

void PlayersMove::Start() {
    Analytics::Instance().ProgressionStart(world().activeSceneName());
    rig = GetComponent<Rigidbody>();
    // Returns at once while kind still has its default, Normal, so a run starts without a sound,
    // an effect or a counted change.
    Kind(PlayerMoveKind::Normal);
    for (Ref<Transform>* body : {&Normal, &Motor, &Car, &Air, &Rocket})
        if (*body) AddPlayer(body->get());
    if (transform().childCount() > 0)
        if (auto* ani = transform().GetChild(0)->gameObject()->GetComponentInChildren<Animator>())
            ani->SetBool("isMove", true);
    if (fx_shouKao && GameManager::instance)
        Instantiate(fx_shouKao.get(), GameManager::instance->transform().position(), Quaternion::identity());
    minEnemy = MinDisEnemy();
    isOnGroud = true;
    isEnd = false;
}

// Picks the enemy with the smallest world z, whatever its distance from the crowd; the first wins
// a tie. An empty list keeps the previous target, while a list holding only destroyed enemies
// gives null.
EnemyMove* PlayersMove::MinDisEnemy() const {
    if (enemies.empty()) return minEnemy.get();
    EnemyMove* best = nullptr;
    float bestZ = 0;
    for (const auto& e : enemies) {
        EnemyMove* m = e.get();
        if (!m) continue;  // a destroyed enemy cannot be pursued
        float z = m->transform().position().z;
        if (!best || z < bestZ) {
            best = m;
            bestZ = z;
        }
    }
    return best;
}

void PlayersMove::Update() {
    // Refreshed before ThrowCheck, so the throw test sees this frame's target.
    minEnemy = MinDisEnemy();
    float dt = Time::deltaTime();
    if (isCd) {
        timer_Cd += dt;
        if (timer_Cd > 0.1f) {
            timer_Cd = 0;
            isCd = false;
        }
    }
    // Slope cooldown, started in OnCollisionEnter: for 2 seconds further landings leave the speed
    // alone.
    if (cd_reduceSpeed) {
        timer_Cd_reduce += dt;
        if (timer_Cd_reduce > 2.0f) {
            cd_reduceSpeed = false;
            timer_Cd_reduce = 0;
        }
    }
    ThrowCheck();
}

void PlayersMove::FixedUpdate() {
    // Runs ahead of the isEnd test, so the handcuff step goes on after the run has ended, while
    // motion and animators stop.
    ShouKaoStep(Time::fixedDeltaTime());
    if (isEnd) return;
    MoveCon(Time::fixedDeltaTime());
    if (isEnd) return;
    AnimatorStep();
}

// One physics step of the root body; without a rigidbody nothing here runs, the grace timer
// included. The order matters: grounded state is settled first, since the pushes below choose
// their branch by it, and the speed cap comes last.
void PlayersMove::MoveCon(float dt) {
    Rigidbody* body = rig.get();
    if (!body) return;
    // Ground grace: airborne only once contact has been gone this long.
    if (leaveGround) {
        // OnCollisionExit starts this timer by setting leaveGround, and OnCollisionStay clears the
        // flag. Contact that returns within 0.1 s therefore resets the timer and never counts as
        // flight.
        timer_isOnGround += dt;
        if (timer_isOnGround > 0.1f) {
            isOnGroud = false;
            leaveGround = false;
            timer_isOnGround = 0;
        }
    } else {
        timer_isOnGround = 0;
    }
    // Tilt limit of the root.
    float p = CheckAngle(transform().localEulerAngles().x);
    if (p > 15.0f) {
        transform().localEulerAngles({15, 0, 0});
    } else if (CheckAngle(transform().localEulerAngles().x) < -15.0f) {
        // 345 is -15 written in the [0, 360) range that the angles are read in. Either clamp also
        // zeroes yaw and roll.
        transform().localEulerAngles({345, 0, 0});
    }
    const KindMotion& m = MotionOf(kind);
    // Ground push, with the pull toward (or brake behind) the pursued enemy.
    if (isOnGroud) {
        body->AddForce({0, 0, 3}, ForceMode::Acceleration);
        // The pull grows with the gap along z: a target 20 ahead adds 0.2, one 20 behind takes 0.2
        // off the push of 3.
        if (EnemyMove* target = minEnemy.get())
            body->AddForce({0, 0, (target->transform().position().z - transform().position().z) / 100.0f},
                           ForceMode::Acceleration);
    }
    if (PointerHeld()) {
        if (isOnGroud) {
            body->AddForce({0, 0, m.holdAcceleration}, ForceMode::Acceleration);
            // Undoes the tilt members gathered in the air.
            for (auto& member : currentPlayerNum)
                if (Transform* t = member.get()) t->localEulerAngles({0, 0, 0});
        } else {
            // A dive: 30 downward and 3 forward, on top of gravity if the body uses it.
            body->AddForce(Vector3(0, -10, 1) * 3.0f, ForceMode::Acceleration);
            float x = transform().localEulerAngles().x;
            // Pitches the root nose down at 10 degrees per second; the clamp at the top of the
            // next step holds it to 15.
            transform().rotation(Quaternion::Euler(x + 10.0f * dt, 0, 0));
            for (auto& member : currentPlayerNum) {
                Transform* t = member.get();
                if (!t) continue;
                float mx = t->localEulerAngles().x;
                if (mx > m.memberTiltLimit) return;  // the whole step ends here, cap included
                // 60 degrees per second, so a Normal member starting level passes its limit of 50
                // after about 0.83 s.
                t->localEulerAngles({mx + 60.0f * dt, 0, 0});
            }
        }
    } else if (!isOnGroud) {
        body->AddForce({0, 0, m.glideAcceleration}, ForceMode::Acceleration);
    }
    // Speed cap (the pushes above are still pending: the velocity read is the current one).
    if (m.capped) {
        Vector3 v = body->velocity();
        // On foot, 31 is written as 40 and stays there on later steps, as 40 is still above 30; a
        // Car at 61 drops to 60. Vertical speed is kept, sideways speed is zeroed.
        if (v.z > m.capThreshold) body->velocity({0, v.y, m.capValue});
    }
}

void PlayersMove::AnimatorStep() {
    float speed = rig ? rig->velocity().magnitude() : 0.0f;
    // aniTrails_ runs parallel to anis and only grows. Removing or reordering entries of anis
    // would pair an animator with another one's cached trail, so new animators must be appended.
    if (aniTrails_.size() < anis.size()) aniTrails_.resize(anis.size());
    for (size_t i = 0; i < anis.size(); ++i) {
        Animator* a = anis[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->SetBool("isOnGround", isOnGroud);
        // The trail above each member is looked up once, not with a component search every step.
        TrailLookup& look = aniTrails_[i];
        // The flag tells a search that found no trail from one not yet made; a null trail alone
        // would repeat the search every step.
        if (!look.searched) {
            look.trail = a->gameObject()->GetComponentInParent<TrailRenderer>(true);
            look.searched = true;
        }
        TrailRenderer* trail = look.trail.get();
        // Tests the playback speed left by earlier steps. A body speed of 26 writes 2.6, and from
        // the next step on this branch leaves the speed as it is and shows the trail only in
        // flight.
        if (a->speed > 2.5f) {
            if (trail) trail->enabled(!isOnGroud);
        } else {
            a->speed = speed / 10.0f;
            if (trail) trail->enabled(false);
        }
    }
}

// ---------------------------------------------------------------- contacts

namespace {
bool OnLayer(const GameObject* go, const char* layer) {
    return go && go->layer() == LayerMask::NameToLayer(layer);
}
}  // namespace

// Entering contact does not set isOnGroud; OnCollisionStay does. That is why the landing test here
// still sees the airborne state.
void PlayersMove::OnCollisionEnter(const Collision& c) {
    if (!OnLayer(c.gameObject.get(), "Ground") || !rig) return;
    // A landing is a touch-down once the grace time has made the crowd airborne, not a seam.
    if (!isOnGroud)
        if (AudioData* sound = audioLanding.get()) sound->Play();
    // Scales the whole velocity, vertical part included: 30 becomes 20 uphill or 36 downhill. Both
    // directions share one cooldown, so a run of ground pieces does not multiply the speed at each
    // seam.
    if (groundState == GroundUpOrDown::UpGround && !cd_reduceSpeed) {
        rig->velocity(rig->velocity() / 1.5f);
        cd_reduceSpeed = true;
        Log::Info("减速");  // "slowing down"
    } else if (groundState == GroundUpOrDown::DownGround && !cd_reduceSpeed) {
        cd_reduceSpeed = true;
        Log::Info("加速");  // "speeding up"
        rig->velocity(rig->velocity() * 1.2f);
    }
}

void PlayersMove::OnCollisionStay(const Collision& c) {
    if (!OnLayer(c.gameObject.get(), "Ground")) return;
    isOnGroud = true;
    leaveGround = false;
}

void PlayersMove::OnCollisionExit(const Collision& c) {
    // Only starts the grace time; MoveCon decides when the crowd is airborne.
    if (OnLayer(c.gameObject.get(), "Ground")) leaveGround = true;
}

void PlayersMove::OnTriggerEnter(Collider& other) {
    if (isEnd) return;
    GameObject* go = other.gameObject();
    // The slope kind stays until another marker is entered, and takes effect at a later ground
    // contact in OnCollisionEnter.
    if (OnLayer(go, "GroundUpOrDown"))
        if (auto* marker = go->GetComponent<UpOrDownGround>()) groundState = marker->state;
    if (OnLayer(go, "Door") && !isCd) {
        if (auto* door = go->GetComponent<Door>()) {
            // Set before the kind changes and held for just over 0.1 s by Update, so touching two
            // adjacent gates together applies only the first.
            isCd = true;
            Kind(door->kind);
            world().Destroy(go);
        }
    }
}

// ---------------------------------------------------------------- members

void PlayersMove::AddPlayer(Transform* tra) {
    if (!tra) return;
    currentPlayerNum.emplace_back(tra);
    // A member without an animator adds nothing to anis, so an index into anis need not match one
    // into currentPlayerNum.
    if (auto* ani = tra->gameObject()->GetComponentInChildren<Animator>()) anis.emplace_back(ani);
    tra->gameObject()->AddComponent<Player>();
}

// ---------------------------------------------------------------- kind, shield, hit points

void PlayersMove::ShowBody(PlayerMoveKind k) {
    // The array follows the enum's order, as the index is compared with the kind's numeric value.
    // Unassigned bodies are skipped.
    const Ref<Transform>* bodies[] = {&Normal, &Motor, &Car, &Air, &Rocket};
    for (int i = 0; i < 5; ++i)
        if (Transform* t = bodies[i]->get()) t->gameObject()->SetActive(i == static_cast<int>(k));
}

void PlayersMove::Kind(PlayerMoveKind v) {
    // Besides skipping repeated kinds, this ends the mutual calls between Kind and HuDun:
    // Kind(Normal) calls HuDun(0), which calls Kind(Normal) again and returns here. It works
    // because kind is stored before HuDun is called.
    if (v == kind) return;
    kind = v;
    ++kindChanges;
    ShowBody(v);
    if (AudioData* sound = audioVehicleChange.get()) sound->Play();
    if (v == PlayerMoveKind::Normal) HuDun(0);
    // Motor and Car set the shield to exactly 1, even from 2; Air and Rocket keep whatever shield
    // there was.
    if (v == PlayerMoveKind::Motor || v == PlayerMoveKind::Car) HuDun(1);
    if (FxPrefab) {
        GameObject* fx = Instantiate(FxPrefab.get(), &transform());
        fx->transform().localPosition({0, 1, 0});
    }
}

namespace {
void Pip(const std::vector<Ref<Transform>>& bloods, size_t i, bool in) {
    if (i >= bloods.size() || !bloods[i]) return;
    if (auto* t = bloods[i]->gameObject()->GetComponent<TweenScale>()) {
        if (in)
            t->In();
        else
            t->Out();
    }
}
}  // namespace

// Pips 2 and 3 show the shield points, so bloods needs four entries to show both; Pip ignores
// missing ones. Losing the last point also puts the crowd back on foot.
void PlayersMove::HuDun(int v) {
    huDun = v;
    if (v == 2) {
        Pip(bloods, 2, true);
        Pip(bloods, 3, true);
    } else if (v == 1) {
        Pip(bloods, 2, true);
        Pip(bloods, 3, false);
        // The shield effect is expected on the car body's last child, so the order of its children
        // matters.
        if (kind == PlayerMoveKind::Car && Car && Car->childCount() > 0)
            if (auto* ps = Car->GetChild(Car->childCount() - 1)->gameObject()->GetComponent<ParticleSystem>())
                ps->Play();
    } else if (v == 0) {
        Pip(bloods, 2, false);
        Pip(bloods, 3, false);
        Kind(PlayerMoveKind::Normal);
    }
}

// v is the new hit-point value, not an amount of damage, and is dropped while a shield absorbs the
// hit. From shield 2, the first hit leaves 1, the second leaves 0 and returns the crowd to Normal,
// and the third stores v.
void PlayersMove::Hp(int v) {
    ++hits;
    if (huDun >= 1) {
        HuDun(huDun - 1);
        return;
    }
    hp = v;
}

// Run state such as enemies, rig and the timers is left out of the type description;
// startRopeInTra is included.
void PlayersMove::Reflect(TypeBuilder<PlayersMove>& t) {
    t.Field(CUFF_MEMBER(PlayersMove, RunRope))
        .Field(CUFF_MEMBER(PlayersMove, MotorRope))
        .Field(CUFF_MEMBER(PlayersMove, CarRope))
        .Field(CUFF_MEMBER(PlayersMove, AirRope))
        .Field(CUFF_MEMBER(PlayersMove, RocketRope))
        .Field(CUFF_MEMBER(PlayersMove, RunRopeEnd))
        .Field(CUFF_MEMBER(PlayersMove, MotorRopeEnd))
        .Field(CUFF_MEMBER(PlayersMove, CarRopeEnd))
        .Field(CUFF_MEMBER(PlayersMove, AirRopeEnd))
        .Field(CUFF_MEMBER(PlayersMove, RocketRopeEnd))
        .Field(CUFF_MEMBER(PlayersMove, FxPrefab))
        .Field(CUFF_MEMBER(PlayersMove, bloods))
        .Field(CUFF_MEMBER(PlayersMove, Normal))
        .Field(CUFF_MEMBER(PlayersMove, Motor))
        .Field(CUFF_MEMBER(PlayersMove, Car))
        .Field(CUFF_MEMBER(PlayersMove, Air))
        .Field(CUFF_MEMBER(PlayersMove, Rocket))
        .Field(CUFF_MEMBER(PlayersMove, handTraRun))
        .Field(CUFF_MEMBER(PlayersMove, handTraMotor))
        .Field(CUFF_MEMBER(PlayersMove, handTraCar))
        .Field(CUFF_MEMBER(PlayersMove, handTraAir))
        .Field(CUFF_MEMBER(PlayersMove, handTraRocket))
        .Field(CUFF_MEMBER(PlayersMove, shouKaoPrefab))
        .Field(CUFF_MEMBER(PlayersMove, fx_shouKao))
        .Field(CUFF_MEMBER(PlayersMove, groundState))
        .Field(CUFF_MEMBER(PlayersMove, audioThrow))
        .Field(CUFF_MEMBER(PlayersMove, audioCatch))
        .Field(CUFF_MEMBER(PlayersMove, audioVehicleChange))
        .Field(CUFF_MEMBER(PlayersMove, audioLanding))
        .Field(CUFF_MEMBER(PlayersMove, startRopeInTra));
}

}  // namespace cuff
