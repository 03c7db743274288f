// ArrestAndRopeCon: the finale controller on the crowd's root, beside PlayersMove. During the run it
// records the crowd's poses and makes every caught enemy trail behind the crowd in single file; past
// the end of the progress bar it takes the crowd over, walks it across the score grids (each one
// cages a prisoner) and opens the success page.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/io/Reflection.h"

namespace cuff {

// One recorded pose of the crowd.
struct VectorDate {
    engine::Vector3 pos;
    engine::Quaternion rotation;
    bool isOnGround = false;
    float aniSpeed = 1;  // animator speed

    VectorDate() = default;
    VectorDate(const engine::Vector3& p, const engine::Quaternion& r, bool onGround, float speed)
        : pos(p), rotation(r), isOnGround(onGround), aniSpeed(speed) {}
};

class ArrestAndRopeCon : public engine::Component {
public:
    static engine::Ref<ArrestAndRopeCon> instance;

    // --- editor ---
    engine::Ref<engine::Transform> PlayerRopeTra;  // kept for the scene; nothing reads it
    engine::Ref<engine::Transform> enemiesTra;     // anchor of the prisoner column at the finale
    float speed = 5;                               // kept for the scene; the show walks at its own pace

    // --- run state ---
    std::deque<VectorDate> Points;  // pose history, oldest first; drops its oldest every step
    std::vector<engine::Ref<engine::Transform>> enemies;  // prisoners, front (first caught) first
    float timer_disTime = 0;
    bool isEnd = false;
    bool isFirst = true;
    bool isGameOverShow_Update = false;
    int index = 0;
    engine::Ref<engine::Transform> lastra;  // last grid
    bool isFirst_Show = true;
    // Prisoners handed to a cage so far (for the run report and the success page).
    int caged = 0;
    // For the run report: set when the closing shot asks the success page in; prisoners dropped
    // from the column by explosives.
    bool successAskedIn = false;
    int released = 0;

    // Walk speed of the arrest show, units per second.
    static constexpr float kShowWalkSpeed = 7.0f;
    // A dropped prisoner's throw: sideways and up (m/s), plus this share of the crowd's speed so it
    // falls beside the crowd rather than back through the camera behind it.
    static constexpr float kDropSideSpeed = 7.0f, kDropUpSpeed = 5.0f, kDropKeepSpeed = 0.7f;
    // The history covers this much physics time.
    static constexpr float kHistorySeconds = 5.0f;
    // The finale starts once the bar's fill is strictly above this.
    static constexpr float kFinaleFill = 0.99f;

    // A caught enemy joins the back of the column.
    void AddEnemy(engine::Transform* tras);
    // Drops Num prisoners from the back (all when Num is at least the count). A dropped prisoner
    // with a ragdoll goes limp and is thrown off to the side of the track (it stays where it lands);
    // one without stays where it stands.
    void RemoveEnemy(int Num);
    // Sends the front prisoner into the cage traPoint (child 1 is its door).
    void EnemyToLongZi(engine::Transform* traPoint);
    // Sends every prisoner into the cage traPoint.
    void EnemyToLongZiAll(engine::Transform* traPoint);
    // The crowd reached the end position: begin the arrest show.
    void GameOverShow();

    static void Reflect(engine::TypeBuilder<ArrestAndRopeCon>& t);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Record(float dt);
    void Trail();
    void BeginFinale();
    void ShowStep(float dt);
    void ClosingShot();
    void SendToCage(engine::Transform* prisoner, engine::Transform* traPoint, float facingY, float shiftX);
};

}  // namespace cuff
