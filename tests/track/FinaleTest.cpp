// The finale controller: pose history and trailing prisoners, dropping prisoners, the start of the
// finale, the walk over the score grids with their deliveries, and the closing shot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/AudioGameTypes.h"
#include "crowd/CrowdTypes.h"
#include "crowd/PlayersMove.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "track/ArrestAndRopeCon.h"
#include "track/ScoreGrid.h"
#include "track/TrackTypes.h"
#include "ui/GameUITypes.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

using namespace engine;
using namespace cuff;

namespace {

// Steps small hand-built levels in 0.02 s frames, then checks the authored grid templates. Level
// wires up the objects. Tests of the pose history let PoseDriver move the root and compare
// prisoners with the poses it kept; tests of the slide, the walk and the closing shot use a rigid
// body and raise the bar's fill to set the finale off. A World must outlive its Level, which holds
// a reference to it and raw pointers into it.
constexpr float kDt = 0.02f;
constexpr int kPlayerLayer = 11;

// Degrees between two rotations. From the difference rotation's axis part, not acos of the dot
// product, which turns a last-bit rounding difference into a few hundredths of a degree.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // A quaternion holds the sine and cosine of half the angle, hence atan2 and the doubling: a
    // quarter turn gives 0.7071 for both, so 45 degrees, then 90. Taking fabs of w makes q and -q,
    // which are the same rotation, measure alike and keeps the result within 0 to 180.
    Quaternion d = Quaternion::Inverse(a) * b;
    float axis = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(axis, std::fabs(d.w)) * 57.29578f;
}

// Writes a known pose onto the crowd root every physics step, before the finale records it, and
// keeps the pose it wrote.
class PoseDriver : public Component {
public:
    struct Pose {
        Vector3 pos;
        Quaternion rot;
        bool onGround;
        float aniSpeed;
    };
    std::vector<Pose> poses;

protected:
    void FixedUpdate() override {
        int n = static_cast<int>(poses.size());
        // Each field varies at its own pace, so a replay that is off by one pose does not match.
        // For n = 10 the pose is x = 3 sin(1) = 2.52, y = 1.1, z = 5, pitch 10, yaw 20, on the
        // ground, animator speed 0.8. Since z grows by 0.5 a step, it also identifies a pose.
        Pose p{{std::sin(n * 0.1f) * 3, 1 + n * 0.01f, n * 0.5f},
               Quaternion::Euler(n % 20, n * 2.0f, 0),
               n % 3 != 0,
               0.5f + (n % 7) * 0.1f};
        transform().position(p.pos);
        transform().rotation(p.rot);
        // Needs a live PlayersMove with at least one entry in anis by the first physics step.
        PlayersMove* pm = PlayersMove::instance.get();
        pm->isOnGroud = p.onGround;
        pm->anis.front()->speed = p.aniSpeed;
        poses.push_back(p);
    }
};

// A level reduced to what the finale touches: the level controller with a bar (no end marker, so
// the test sets the fill), the crowd root with its controller, the finale controller, the column
// anchor and two inactive cameras, the screen root with a success page, and a few prisoners.
struct Level {
    World& world;
    GameManager* gm = nullptr;
    Image* fill = nullptr;
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    BoxCollider* box = nullptr;
    PlayersMove* pm = nullptr;
    PoseDriver* driver = nullptr;
    ArrestAndRopeCon* con = nullptr;
    Animator* leader = nullptr;
    VirtualCamera* endShow = nullptr;
    VirtualCamera* finalShow = nullptr;
    GameObject* endPos = nullptr;
    UIPage* success = nullptr;
    int successIns = 0;
    std::vector<GameObject*> prisoners;

    // withBody: a rigid body and a box on the root (the walk over the grids needs contacts);
    // without, the test drives the pose itself.
    Level(World& w, bool withBody, bool withEndPos = true) : world(w) {
        // Grids react by layer, so the root has to sit on the layer that carries this name in this
        // world.
        world.layers().SetName(kPlayerLayer, "Player");
        PhysicsSystem::Of(world);
        TweenSystem::Of(world);
        // Batched so that the references between objects are set before the components are brought
        // up, as in Grid below.
        world.BeginBatch();
        GameObject* g = world.CreateGameObject("GameManager");
        gm = g->AddComponent<GameManager>();
        GameObject* bar = world.CreateGameObject("Fill");
        bar->AddComponent<RectTransform>();
        fill = bar->AddComponent<Image>();
        // Keeps the finale from starting until a test raises the fill above the threshold.
        fill->fillAmount(0);
        gm->Fill = fill;
        if (withEndPos) {
            endPos = world.CreateGameObject("EndPos");
            endPos->transform().position({0, 0.5f, 101});
            gm->endPos = &endPos->transform();
        }

        root = world.CreateGameObject("Crowd");
        root->layer(kPlayerLayer);
        if (withBody) {
            rb = root->AddComponent<Rigidbody>();
            // There is no floor in this level, so gravity would pull the root away from the grids.
            rb->useGravity(false);
            box = root->AddComponent<BoxCollider>();
        }
        pm = root->AddComponent<PlayersMove>();
        // Added ahead of ArrestAndRopeCon because the tests expect the pose written in a step to
        // be the one recorded in that same step.
        if (!withBody) driver = root->AddComponent<PoseDriver>();
        con = root->AddComponent<ArrestAndRopeCon>();
        GameObject* normal = world.CreateGameObject("Normal", &root->transform());
        leader = normal->AddComponent<Animator>();
        pm->Normal = &normal->transform();
        GameObject* column = world.CreateGameObject("EnemiesTra", &root->transform());
        column->transform().localPosition({0, 0, -1});
        con->enemiesTra = &column->transform();
        // Both cameras begin inactive and under the root, so finding them active and without a
        // parent after the walk proves that the closing shot changed them.
        for (VirtualCamera** cam : {&endShow, &finalShow}) {
            GameObject* c = world.CreateGameObject("Camera", &root->transform());
            c->transform().localPosition({0, 5, -10});
            *cam = c->AddComponent<VirtualCamera>();
            c->SetActive(false);
        }
        gm->camera_endShow = endShow;
        gm->camera_FinalShow = finalShow;

        GameObject* canvas = world.CreateGameObject("UIGame");
        canvas->AddComponent<RectTransform>();
        auto* ui = canvas->AddComponent<UIGame>();
        GameObject* page = world.CreateGameObject("PageSucceeded", &canvas->transform());
        success = page->AddComponent<UIPage>();
        // A count rather than a flag, so that a second opening would show. The listener captures
        // this Level's address, so the Level must not be copied or moved.
        success->onIn.AddListener([this] { ++successIns; });
        ui->pageSucceeded = success;
        world.EndBatch();
        // Runs the pending starts now, so a test may add prisoners before its first frame and
        // still meet started components.
        world.RunPendingStarts();
    }

    GameObject* Prisoner(const char* name = "Enemy") {
        GameObject* e = world.CreateGameObject(name);
        e->AddComponent<Animator>();
        // Kept in creation order and not removed on release, so tests can still look at prisoners
        // that have left con->enemies.
        prisoners.push_back(e);
        return e;
    }
    void Catch(int n) {
        for (int i = 0; i < n; ++i) con->AddEnemy(&Prisoner()->transform());
    }
    // A grid `z` ahead on the track, its cage beside it with the door as child 1.
    ScoreGrid* Grid(float z, bool isEnd, MeshRenderer** rendererOut = nullptr) {
        world.BeginBatch();  // fields first, then creation, as a scene file does
        GameObject* g = world.CreateGameObject("Grid");
        g->transform().position({0, 0, z});
        auto* trigger = g->AddComponent<BoxCollider>();
        trigger->isTrigger(true);
        trigger->size({4, 2, 2});
        auto* mr = g->AddComponent<MeshRenderer>();
        auto own = std::make_unique<Material>();
        // Resources takes over ownership of the material. Each grid gets one of its own so that
        // its crossed look can be told from the shared EndGridMat.
        mr->material = static_cast<Material*>(Resources::Get().Adopt(std::move(own)));
        auto* grid = g->AddComponent<ScoreGrid>();
        grid->mesh = mr;
        grid->isEnd = isEnd;
        GameObject* cage = world.CreateGameObject("Cage");
        cage->transform().position({3, 0, z});
        // Created first so that Door becomes child 1, the index at which the tests look for it.
        world.CreateGameObject("Body", &cage->transform());
        world.CreateGameObject("Door", &cage->transform());
        grid->LongZiPos = &cage->transform();
        if (rendererOut) *rendererOut = mr;
        world.EndBatch();
        return grid;
    }
    // Fifty frames make one second. The history tests also rely on one frame being one physics
    // step, and so one recorded sample.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
};

class FinaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterRenderEffectTypes();
        RegisterUITypes();
        RegisterAudioGameTypes();
        RegisterGameTypes();
        RegisterCrowdTypes();
        RegisterTrackTypes();
        RegisterGameUITypes();
    }
};

}  // namespace

// Prisoner k copies x, y, rotation, ground flag and animator speed from the pose k steps back, but
// its z is the newest z less k + 1. In the second round the newest pose is n = 101 with z = 50.5,
// so prisoner 1 stands at z = 48.5 with the x and y of pose 100.
TEST_F(FinaleTest, PrisonersTrailOneUnitApartReplayingOlderPoses) {
    World world;
    Level level(world, false);
    level.Frames(100);  // two seconds of history
    GameObject* first = level.Prisoner("First");
    level.con->AddEnemy(&first->transform());
    level.Frames(1);
    auto check = [&](GameObject* p, int k) {
        const auto& poses = level.driver->poses;
        const auto& now = poses.back();
        const auto& s = poses[poses.size() - 1 - k];
        Vector3 at = p->transform().position();
        EXPECT_NEAR(at.x, s.pos.x, 1e-4f) << "prisoner " << k;
        EXPECT_NEAR(at.y, s.pos.y, 1e-4f) << "prisoner " << k;
        EXPECT_NEAR(at.z, now.pos.z - k - 1, 1e-4f) << "prisoner " << k;
        EXPECT_LT(AngleBetween(p->transform().rotation(), s.rot), 0.01f) << "prisoner " << k;
        auto* ani = p->GetComponent<Animator>();
        EXPECT_EQ(ani->GetBool("isOnGround"), s.onGround) << "prisoner " << k;
        EXPECT_FLOAT_EQ(ani->speed, s.aniSpeed) << "prisoner " << k;
    };
    check(first, 0);
    GameObject* second = level.Prisoner("Second");
    level.con->AddEnemy(&second->transform());
    level.Frames(1);
    check(first, 0);
    check(second, 1);
    // The same enemy reported twice keeps one place.
    level.con->AddEnemy(&second->transform());
    EXPECT_EQ(level.con->enemies.size(), 2u);
}

TEST_F(FinaleTest, HistoryKeepsFiveSecondsAndServesTheOldestWhenShort) {
    World world;
    Level level(world, false);
    // Three prisoners before the first sample exists: each reads the oldest pose there is.
    level.Catch(3);
    level.Frames(1);
    ASSERT_EQ(level.con->Points.size(), 1u);
    const auto& only = level.driver->poses.front();
    // With a single sample the three prisoners differ only in z: the first pose is (0, 1, 0), so
    // they stand at z = -1, -2 and -3.
    for (int k = 0; k < 3; ++k) {
        Vector3 at = level.prisoners[k]->transform().position();
        EXPECT_NEAR(at.x, only.pos.x, 1e-4f);
        EXPECT_NEAR(at.y, only.pos.y, 1e-4f);
        EXPECT_NEAR(at.z, only.pos.z - k - 1, 1e-4f);
    }
    // 300 frames in all, more than the 250 that five seconds hold, so the history is already at
    // its limit. The tolerance of one sample allows for rounding in the summed time.
    level.Frames(299);
    size_t full = level.con->Points.size();
    EXPECT_NEAR(static_cast<float>(full), 5.0f / kDt, 1.0f);
    level.Frames(100);
    EXPECT_EQ(level.con->Points.size(), full) << "one sample in, one out";
    // Shows that the oldest samples are the ones discarded. With 400 poses written and 250 kept,
    // the front must be pose 150, whose z is 75.
    EXPECT_EQ(level.con->Points.front().pos.z, level.driver->poses[level.driver->poses.size() - full].pos.z);
}

TEST_F(FinaleTest, RemoveEnemyDropsFromTheBackAndLeavesThemStanding) {
    // Includes asking for more prisoners than there are, which leaves none, an empty column, and a
    // removal of zero, which changes nothing.
    struct Case {
        int prisoners, num;
        size_t left;
    } cases[] = {{1, 2, 0}, {3, 2, 1}, {2, 2, 0}, {5, 2, 3}, {0, 2, 0}, {3, 0, 3}};
    for (const Case& c : cases) {
        World world;
        Level level(world, false);
        level.Frames(10);
        level.Catch(c.prisoners);
        // One step places the prisoners in the column; the positions noted next are then the ones
        // they held when dropped.
        level.Frames(1);
        std::vector<Vector3> before;
        for (GameObject* p : level.prisoners) before.push_back(p->transform().position());
        level.con->RemoveEnemy(c.num);
        // An assertion, because the loop below indexes enemies up to this size.
        ASSERT_EQ(level.con->enemies.size(), c.left) << c.prisoners << " less " << c.num;
        for (size_t i = 0; i < c.left; ++i)
            EXPECT_EQ(level.con->enemies[i].get(), &level.prisoners[i]->transform());
        // The driver moves the root 2.5 units along z in these frames, so prisoners that still
        // trail must change position while dropped ones must not.
        level.Frames(5);
        for (size_t i = c.left; i < level.prisoners.size(); ++i) {
            ASSERT_TRUE(level.prisoners[i]->IsAlive());
            EXPECT_EQ(level.prisoners[i]->transform().position(), before[i])
                << "a dropped prisoner stays put";
        }
        if (c.left > 0) {
            EXPECT_NE(level.prisoners[0]->transform().position(), before[0])
                << "the kept ones go on trailing";
        }
    }
}

// The limit is exclusive: a fill of exactly 0.99 leaves the controller running, and 0.9901 starts
// the finale. The body variant of Level is needed because rb and box are null without it.
TEST_F(FinaleTest, TheFinaleStartsOnlyAboveNinetyNinePercent) {
    struct Case {
        float fill;
        bool starts;
    } cases[] = {{0.5f, false}, {0.99f, false}, {0.9901f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        World world;
        Level level(world, true);
        level.Catch(2);
        level.Frames(3);
        // Gives the body some speed first; otherwise the later check for zero velocity would pass
        // even if nothing had stopped it.
        level.rb->velocity({0, 0, 12});
        level.fill->fillAmount(c.fill);
        level.Frames(1);
        EXPECT_EQ(level.con->isEnd, c.starts) << c.fill;
        EXPECT_EQ(level.pm->enabled(), !c.starts) << c.fill;
        EXPECT_EQ(level.rb->isKinematic(), c.starts) << c.fill;
        EXPECT_EQ(level.box->isTrigger(), c.starts) << c.fill;
        if (!c.starts) continue;
        EXPECT_EQ(level.rb->velocity(), Vector3::zero());
        for (int k = 0; k < 2; ++k) {
            Transform& p = level.prisoners[k]->transform();
            EXPECT_EQ(p.parent(), level.con->enemiesTra.get()) << "the column rides with the crowd";
            // Places are now local to the column anchor: -1 for the first prisoner and -2 for the
            // second.
            EXPECT_EQ(p.localPosition(), Vector3(0, 0, -(k + 1.0f)));
        }
        // Linear over four seconds: halfway after two.
        float z0 = level.root->transform().position().z;
        // 100 frames are two of the four seconds, so half the distance to z = 101 should be
        // covered. The crowd slides about half a unit per frame, which makes the tolerance of 0.3
        // less than one frame's travel.
        level.Frames(100);
        EXPECT_NEAR(level.root->transform().position().z, z0 + (101 - z0) * 0.5f, 0.3f);
    }
}

// The walk over the grids, through real contacts: the crowd slides to the end position, walks at 7
// units per second, and each grid it enters cages prisoners.
TEST_F(FinaleTest, GridsCageOnePrisonerEachAndTheLastAllRemaining) {
    // Entry k of shifts belongs to prisoners[k], so the column is emptied from its front. With 3
    // prisoners and 5 grids the sides alternate and the walk ends at the third grid. With 5 and 3,
    // the first two grids take one each and the end grid takes the other three, all at +2.2, where
    // plain alternation would have given -2.2.
    struct Case {
        int prisoners, grids;
        std::vector<float> shifts;  // per prisoner, in capture order
        int usedGrids;
    } cases[] = {
        {3, 5, {-2.2f, 2.2f, -2.2f}, 3},
        {5, 3, {-2.2f, 2.2f, 2.2f, 2.2f, 2.2f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prisoners << " prisoners, " << c.grids << " grids");
        World world;
        Level level(world, true);
        std::vector<ScoreGrid*> grids;
        // The grids stand at z = 105, 109, 113 and so on, all past the end position at 101, so the
        // slide finishes before the walk reaches them.
        for (int i = 0; i < c.grids; ++i) grids.push_back(level.Grid(105 + 4.0f * i, i == c.grids - 1));
        level.Frames(2);
        level.Catch(c.prisoners);
        level.Frames(2);
        level.fill->fillAmount(1);
        // 16 seconds: four for the slide, under two to walk the 12 units to the third grid at 7
        // units per second, and the rest for the deliveries and the closing shot.
        level.Frames(50 * 16);

        EXPECT_TRUE(level.con->enemies.empty());
        EXPECT_EQ(level.con->caged, c.prisoners);
        EXPECT_EQ(level.con->index, c.usedGrids);
        for (int k = 0; k < c.prisoners; ++k) {
            Transform& p = level.prisoners[k]->transform();
            // A caged prisoner must have left the column, or it would be carried along as the
            // crowd walks on.
            EXPECT_EQ(p.parent(), nullptr) << "prisoner " << k;
            EXPECT_NEAR(p.position().x, c.shifts[k], 1e-3f) << "prisoner " << k;
            float facing = c.shifts[k] > 0 ? 90.0f : -90.0f;
            EXPECT_LT(AngleBetween(p.rotation(), Quaternion::Euler(0, facing, 0)), 0.5f) << "prisoner " << k;
        }
        for (int i = 0; i < c.grids; ++i) {
            Transform* door = grids[i]->LongZiPos->GetChild(1);
            float turned = AngleBetween(door->localRotation(), Quaternion::Euler(90, -159, 0));
            if (i < c.usedGrids) {
                EXPECT_LT(turned, 0.5f) << "door " << i;
            } else {
                // Compared exactly, since a door whose grid was not reached must not have begun to
                // turn.
                EXPECT_EQ(door->localRotation(), Quaternion::identity()) << "door " << i;
            }
        }
        // The walk stopped when the column emptied: the grids after it were never reached.
        float stopZ = level.root->transform().position().z;
        if (c.usedGrids < c.grids) {
            // In the first case the next grid is at z = 117 and its trigger begins at 116, so the
            // root has to stop short of 115.
            EXPECT_LT(stopZ, grids[c.usedGrids]->transform().position().z - 2);
        }
        // One more second with an exact comparison reveals any walking that is left over.
        level.Frames(50);
        EXPECT_EQ(level.root->transform().position().z, stopZ);

        // The closing shot, once.
        EXPECT_EQ(level.successIns, 1);
        EXPECT_FALSE(level.con->isFirst_Show);
        EXPECT_TRUE(level.endShow->gameObject()->activeInHierarchy());
        EXPECT_TRUE(level.finalShow->gameObject()->activeInHierarchy());
        // The root turns to face back in this shot, and a camera still parented to it would swing
        // round with it.
        EXPECT_EQ(level.finalShow->transform().parent(), nullptr);
        EXPECT_EQ(level.endShow->transform().parent(), nullptr);
        EXPECT_LT(AngleBetween(level.root->transform().rotation(), Quaternion::Euler(0, 180, 0)), 0.5f);
        EXPECT_TRUE(level.leader->IsTriggerSet("isSuccess"));
        EXPECT_TRUE(level.pm->isEnd);
        EXPECT_EQ(level.pm->Kind(), PlayerMoveKind::Normal);
    }
}

// Calls OnTriggerEnter directly on grids far from the root. The fill stays at 0, so the finale
// does not start here and the deliveries follow from the reports alone.
TEST_F(FinaleTest, GridReportsDeliverOncePerGridAndOnlyFromTheCrowdRoot) {
    World world;
    Level level(world, true);
    MeshRenderer* mr = nullptr;
    ScoreGrid* grid = level.Grid(200, false, &mr);
    // startMaterial holds the look the grid was built with, while the mesh already shows
    // EndGridMat; crossing the grid puts the first one back.
    Material* own = grid->startMaterial.get();
    ASSERT_NE(own, nullptr);
    Material* uncrossed = Resources::Load<Material>("EndGridMat");
    ASSERT_NE(uncrossed, nullptr);
    EXPECT_EQ(mr->material.get(), uncrossed);

    level.Catch(3);
    level.Frames(1);
    // Another layer changes nothing.
    GameObject* stranger = world.CreateGameObject("Stranger");
    grid->OnTriggerEnter(*stranger->AddComponent<BoxCollider>());
    EXPECT_EQ(mr->material.get(), uncrossed);
    // A member's collider: the grid looks crossed, but nobody is caged.
    GameObject* member = world.CreateGameObject("Member", &level.root->transform());
    member->layer(kPlayerLayer);
    grid->OnTriggerEnter(*member->AddComponent<BoxCollider>());
    EXPECT_EQ(mr->material.get(), own);
    EXPECT_EQ(level.con->enemies.size(), 3u);
    // The root reporting twice (two colliders, or two steps) cages one prisoner.
    grid->OnTriggerEnter(*level.box);
    grid->OnTriggerEnter(*level.box);
    EXPECT_EQ(level.con->enemies.size(), 2u);
    EXPECT_EQ(level.con->index, 1);
    // A grid crossed with the column empty still counts as a delivery slot.
    level.con->RemoveEnemy(5);
    ScoreGrid* next = level.Grid(210, false);
    grid->OnTriggerEnter(*level.box);
    next->OnTriggerEnter(*level.box);
    // The repeated report from the first grid adds nothing, so index goes from 1 to 2 through the
    // new grid alone. Nobody was left to cage, so caged stays at 1 although lastra has moved to
    // the new cage.
    EXPECT_EQ(level.con->index, 2);
    EXPECT_EQ(level.con->lastra.get(), next->LongZiPos.get());
    EXPECT_EQ(level.con->caged, 1);
}

TEST_F(FinaleTest, WithoutPrisonersTheClosingShotFollowsTheMove) {
    // Without an end position there is nothing to slide to, so the checks for a delayed success
    // page and for z = 101 apply only to the first round.
    for (bool withEndPos : {true, false}) {
        World world;
        Level level(world, true, withEndPos);
        level.Frames(2);
        level.fill->fillAmount(1);
        level.Frames(1);
        if (withEndPos) {
            EXPECT_EQ(level.successIns, 0) << "still sliding to the end";
            // 201 frames are 4.02 seconds, just past the four-second slide, so the position read
            // next is the resting one.
            level.Frames(201);
        }
        Vector3 at = level.root->transform().position();
        level.Frames(60);
        EXPECT_EQ(level.successIns, 1) << withEndPos;
        EXPECT_NEAR(level.root->transform().position().z, at.z, 1e-4f) << "no walk without prisoners";
        if (withEndPos) {
            EXPECT_NEAR(at.z, 101, 1e-3f);
        }
    }
}

// The authored grids: a trigger, the uncrossed look, a cage on the side its delivery goes to, and a
// door (child 1) that stands up in the cage's open face once turned to the closed angle.
TEST_F(FinaleTest, AuthoredGridsHaveTheirCageAndDoor) {
    // The side gives the sign of the cage's x. The resulting 2.2 matches the sideways shifts
    // expected of prisoners in the walk test.
    struct Case {
        const char* name;
        float side;
    } cases[] = {{"ScoreGrid", -1}, {"ScoreGridRight", 1}};
    for (const Case& c : cases) {
        World world;
        GameObject* tpl = Resources::LoadTemplate(c.name);
        ASSERT_NE(tpl, nullptr) << c.name;
        GameObject* g = Instantiate(tpl);
        auto* grid = g->GetComponent<ScoreGrid>();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(g->GetComponent<BoxCollider>()->isTrigger());
        ASSERT_TRUE(grid->mesh && grid->LongZiPos);
        EXPECT_EQ(grid->mesh->material.get(), Resources::Load<Material>("EndGridMat"));
        // If the two were the same material, crossing the grid would not change its look.
        EXPECT_NE(grid->startMaterial.get(), grid->mesh->material.get());
        Transform* cage = grid->LongZiPos.get();
        EXPECT_NEAR(cage->position().x, 2.2f * c.side, 1e-4f) << c.name;
        // Asserted because GetChild(1) below needs a second child.
        ASSERT_GT(cage->childCount(), 1);
        Transform* door = cage->GetChild(1);
        // Sets the closed angle directly, the same one the walk test expects doors to reach, so no
        // animation has to run.
        door->localRotation(Quaternion::Euler(90, -159, 0));
        Transform* panel = door->GetChild(0);
        // The panel's up axis serves as its face normal. An x component near 1 in size means it
        // faces across the track, and fabs accepts either direction.
        Vector3 normal = panel->rotation() * Vector3::up();
        EXPECT_NEAR(std::fabs(normal.x), 1, 1e-3f) << c.name << ": the closed door faces the track";
        // The cage is centred 2.2 from the middle of the track, so a panel at about 1.2 lies one
        // unit nearer to the track, on the side the prisoners come from.
        EXPECT_NEAR(panel->position().x, c.side * 1.2f, 0.15f) << c.name << ": in the face toward the track";
        EXPECT_GT(panel->position().y, 0.8f) << c.name;
    }
}
