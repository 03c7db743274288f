// Track-side pieces: speed lines while airborne (cadence, offsets, stream and clean-up), the rope
// anchor that follows the crowd's translation, and the ground holder.
#include <gtest/gtest.h>

#include <set>

#include "crowd/PlayersMove.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tweening/TweenSystem.h"
#include "track/GroundManager.h"
#include "track/RopeParentPos.h"
#include "track/SceneMoveFast.h"

using namespace engine;
using namespace cuff;

namespace {

// A crowd controller on a bare root (no body: it stays where the test puts it) and a spawner with a
// one-object line template.
struct Lines {
    World& world;
    PlayersMove* pm;
    SceneMoveFast* spawner;
    GameObject* templ;

    // The spawner is handed the line template but no reference to the crowd, yet its spawning
    // follows the isOnGroud flag of this PlayersMove; both are therefore built in one batch,
    // before the starts run.
    explicit Lines(World& w) : world(w) {
        TweenSystem::Of(world);
        templ = world.CreateTemplateObject("Line");
        world.BeginBatch();
        GameObject* crowd = world.CreateGameObject("Crowd");
        crowd->transform().position({10, 20, 30});
        pm = crowd->AddComponent<PlayersMove>();
        GameObject* s = world.CreateGameObject("SceneMoveFast");
        spawner = s->AddComponent<SceneMoveFast>();
        spawner->linePre = templ;
        world.EndBatch();
        world.RunPendingStarts();
    }
    // Lines are spawned as children of the spawner, so its child count is the number now alive.
    int Count() const { return spawner->transform().childCount(); }
};

}  // namespace

TEST(SceneMoveFastTest, OneLineEverySecondFrameAtSixtyOnlyWhileAirborne) {
    World world;
    Lines lines(world);
    const float frame = 1.0f / 60.0f;
    lines.pm->isOnGroud = true;
    for (int i = 0; i < 10; ++i) world.Frame(frame);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.spawner->timer, 0.0f) << "the timer does not run on the ground";

    lines.pm->isOnGroud = false;
    // Two frames of 1/60 s make one line. After five airborne frames there are two lines and one
    // frame still on the timer, which the single airborne frame after the landing turns into the
    // third.
    int expected[] = {0, 1, 1, 2, 2};
    for (int want : expected) {
        world.Frame(frame);
        EXPECT_EQ(lines.Count(), want);
    }
    // Landing mid-pair freezes the timer: the next airborne frame completes the pair.
    lines.pm->isOnGroud = true;
    world.Frame(frame);
    world.Frame(frame);
    EXPECT_EQ(lines.Count(), 2);
    lines.pm->isOnGroud = false;
    world.Frame(frame);
    EXPECT_EQ(lines.Count(), 3);
}

TEST(SceneMoveFastTest, OffsetsAreWholeNumbersInsideTheirRanges) {
    World world;
    Lines lines(world);
    Random::InitState(7);
    lines.pm->isOnGroud = false;
    std::set<int> xs, ys, zs;
    Time::timeScale(0);  // the lines hold still where they spawned
    // With 1500 draws, missing one of at most 12 equally likely values is practically impossible,
    // so the sets below can be compared exactly and check both ends of each range.
    for (int i = 0; i < 1500; ++i) {
        lines.spawner->timer = 1;  // the next frame spawns
        world.Frame(0.001f);
    }
    ASSERT_EQ(lines.Count(), 1500);
    for (int i = 0; i < lines.Count(); ++i) {
        Transform* line = lines.spawner->transform().GetChild(i);
        Vector3 off = line->position() - Vector3(10, 20, 30);
        EXPECT_EQ(off, Vector3(std::round(off.x), std::round(off.y), std::round(off.z)));
        xs.insert(int(off.x));
        ys.insert(int(off.y));
        zs.insert(int(off.z));
    }
    // The upper ends are left out of the draw: -4 up to 4, -6 up to 6 and 0 up to 8 give 8, 12 and
    // 8 values.
    EXPECT_EQ(xs, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(ys, (std::set<int>{-6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(zs, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(SceneMoveFastTest, LinesStreamBackAHundredUnitsThenGo) {
    World world;
    Lines lines(world);
    lines.pm->isOnGroud = false;
    lines.spawner->timer = 1;
    world.Frame(0.02f);
    lines.pm->isOnGroud = true;
    ASSERT_EQ(lines.Count(), 1);
    Transform* line = lines.spawner->transform().GetChild(0);
    float z0 = lines.pm->transform().position().z;  // the line started within [z0, z0 + 7]
    for (int i = 0; i < 245; ++i) world.Frame(0.02f);
    ASSERT_EQ(lines.Count(), 1) << "five seconds to stream";
    // With z0 = 30 the line starts at 30 to 37 and ends 100 lower, at -70 to -63. After 4.9 s it
    // must be below -62 and above -70, which holds for any start once more than 99 units are done
    // but not yet 100.
    EXPECT_LT(line->position().z, z0 + 7 - 99);
    EXPECT_GT(line->position().z, z0 - 100);
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_EQ(lines.Count(), 0) << "destroyed once there";
}

TEST(TrackPiecesTest, RopeAnchorFollowsTranslationOnly) {
    World world;
    world.BeginBatch();
    GameObject* crowd = world.CreateGameObject("Crowd");
    crowd->transform().position({1, 2, 3});
    crowd->AddComponent<PlayersMove>();
    GameObject* anchor = world.CreateGameObject("RopeParent");
    anchor->transform().position({1, 4, 0});
    auto* follow = anchor->AddComponent<RopeParentPos>();
    world.EndBatch();
    world.RunPendingStarts();
    // The offset taken at start is (1, 4, 0) - (1, 2, 3). Further down, (5, 0, 50) + (0, 2, -3)
    // gives (5, 2, 47).
    EXPECT_EQ(follow->startPosdis, Vector3(0, 2, -3));
    crowd->transform().position({5, 0, 50});
    // An offset turned with the crowd would land elsewhere, so the rotation tells following the
    // translation from being parented.
    crowd->transform().rotation(Quaternion::Euler(30, 90, 0));
    world.Frame(0.02f);
    EXPECT_EQ(anchor->transform().position(), Vector3(5, 2, 47));
    EXPECT_EQ(anchor->transform().rotation(), Quaternion::identity());
}

TEST(TrackPiecesTest, GroundHolderTakesItsFirstTwoChildren) {
    World world;
    world.BeginBatch();
    GameObject* holder = world.CreateGameObject("Grounds");
    GameObject* bridge = world.CreateGameObject("Bridge", &holder->transform());
    GameObject* ground = world.CreateGameObject("Ground", &holder->transform());
    world.CreateGameObject("Extra", &holder->transform());
    auto* gm = holder->AddComponent<GroundManager>();
    GameObject* lone = world.CreateGameObject("Lone");
    auto* empty = lone->AddComponent<GroundManager>();
    world.EndBatch();
    // Checked without running the starts, so both references are already set when the batch ends.
    // They go by child order, and the third child is ignored.
    EXPECT_EQ(gm->BridgeTra.get(), &bridge->transform());
    EXPECT_EQ(gm->GroundTra.get(), &ground->transform());
    // A holder without children leaves both references null.
    EXPECT_FALSE(empty->BridgeTra);
    EXPECT_FALSE(empty->GroundTra);
}
