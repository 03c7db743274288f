// The lock-on marker: hovers 0.6 above the live target, spins its child at 30 degrees a second,
// hides (and stays put) without a live target or once the run has ended, shows again for the next.
#include <gtest/gtest.h>

#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "enemies/SuoDing.h"
#include "engine/core/World.h"
#include "support/CrowdSuite.h"

using namespace engine;
using namespace cuff;

namespace {

// 150 frames of this length make the 3 seconds over which the turning is measured.
constexpr float kDt = 0.02f;

struct Marker {
    World& world;
    PlayersMove* pm;
    GameObject* marker;
    // The part that is shown, hidden and turned; the marker object itself only moves.
    GameObject* child;

    explicit Marker(World& w) : world(w) {
        pm = world.CreateGameObject("Crowd")->AddComponent<PlayersMove>();
        marker = world.CreateGameObject("SuoDing");
        marker->AddComponent<SuoDing>();
        // Added before the pending starts run, so the marker already has its child when it starts.
        child = world.CreateGameObject("Ring", &marker->transform());
        world.RunPendingStarts();
    }
    // The runner has no body, so it stays where it is put and marker positions can be compared
    // exactly.
    EnemyMove* Runner(Vector3 at) {
        GameObject* g = world.CreateGameObject("Runner");
        g->transform().position(at);
        auto* e = g->AddComponent<EnemyMove>();
        world.RunPendingStarts();
        return e;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
};

class SuoDingTest : public test::CrowdSuite {};

}  // namespace

TEST_F(SuoDingTest, HoversOverTheTargetAndTurnsOnceEveryTwelveSeconds) {
    World world;
    Marker m(world);
    m.Runner({1, 0, 10});
    m.Frames(1);
    EXPECT_EQ(m.marker->transform().position(), Vector3(1, 0.6f, 10));
    Quaternion start = m.child->transform().localRotation();
    m.Frames(150);  // 3 s
    // 3 s at 30 degrees a second make 90, a quarter of the full turn.
    EXPECT_NEAR(Quaternion::Angle(start, m.child->transform().localRotation()), 90, 0.05f);
    // Turning about the local z axis leaves forward unchanged, which the angle alone would not
    // show.
    Vector3 axis = m.child->transform().localRotation() * Vector3::forward();
    EXPECT_NEAR(axis.z, 1, 1e-4f) << "about its own z axis";
    EXPECT_TRUE(m.child->activeSelf());
}

TEST_F(SuoDingTest, HidesWithoutALiveTargetStaysPutAndShowsForTheNext) {
    World world;
    Marker m(world);
    EnemyMove* first = m.Runner({0, 0, 10});
    m.Frames(1);
    // A disabled runner no longer counts as live, even though its object is still active.
    first->enabled(false);  // as after a catch
    // Moved away so that a marker still following it would give itself away.
    first->transform().position({0, 0, 30});
    m.Frames(1);
    EXPECT_FALSE(m.child->activeSelf());
    EXPECT_EQ(m.marker->transform().position(), Vector3(0, 0.6f, 10)) << "a hidden marker does not move";
    // While hidden the child must stop turning as well, not only stop being drawn.
    Quaternion still = m.child->transform().localRotation();
    m.Frames(10);
    EXPECT_EQ(m.child->transform().localRotation(), still);

    // Emptied by hand so that only the newcomer can be chosen as the next target.
    m.pm->enemies.clear();
    EnemyMove* next = m.Runner({0, 0, 20});
    m.Frames(1);
    EXPECT_EQ(m.pm->minEnemy.get(), next);
    EXPECT_TRUE(m.child->activeSelf()) << "a new live target brings the marker back";
    EXPECT_EQ(m.marker->transform().position(), Vector3(0, 0.6f, 20));

    // The other way a target stops being live: here its object is inactive, where the first had
    // only its script disabled.
    next->gameObject()->SetActive(false);  // escaped
    m.Frames(1);
    EXPECT_FALSE(m.child->activeSelf());
}

TEST_F(SuoDingTest, TheEndOfTheRunHidesItInThatFrame) {
    World world;
    Marker m(world);
    m.Runner({0, 0, 10});
    m.Frames(1);
    ASSERT_TRUE(m.child->activeSelf());
    // The target is still live, so the end of the run alone must hide the marker, and within one
    // frame.
    m.pm->isEnd = true;
    m.Frames(1);
    EXPECT_FALSE(m.child->activeSelf());
}

TEST_F(SuoDingTest, NoTargetNoCrowdNoChild) {
    World world;
    GameObject* lone = world.CreateGameObject("SuoDing");
    lone->AddComponent<SuoDing>();
    world.RunPendingStarts();
    // Nothing is asserted here; the frame only has to get through without a crowd or a child to
    // work on.
    world.Frame(kDt);  // no crowd, no child: nothing to do
    // Adds a crowd and a second marker to the same world, this time with a child but still no
    // runner.
    Marker m(world);
    m.Frames(1);
    EXPECT_FALSE(m.child->activeSelf()) << "no target at all";
}
