// The rope samples: the grappling hook fires, catches, holds the ball to the rope's length and lets
// go; the crane shifts crates; the snake follows the pointer over its yard; the net holds balls.
#include <algorithm>
#include <cmath>

#include "DemoRig.h"
#include "demo/Crane.h"
#include "demo/GrappleHook.h"
#include "demo/NetCatcher.h"
#include "demo/RopeSnake.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Rope.h"

using namespace engine;
using cuff::Crane;
using cuff::GrappleHook;
using cuff::NetCatcher;
using cuff::RopeSnake;

namespace {

// The scenes put rope components to work under real physics, and the tests steer them with the
// pointer or just let time pass. Press and Lift are separate so that a test can keep the pointer
// held over many frames. Positions come out of a simulation, so the checks use bounds and
// tolerances, and the loops collect extremes frame by frame where the end state alone would not
// show what happened on the way.
struct RopeDemos : test::DemoRig {
    void Press(Vector2 at) {
        Input::SetPointer(true, at);
        world.Frame(kFrame);
    }
    void Lift() {
        Input::SetPointer(false);
        world.Frame(kFrame);
    }
};

// The ledge's top is at 4.5 + 0.1 = 4.6, so a ball of radius 0.3 rests with its centre at 4.9,
// where it is placed. Freezing z keeps the swing in the plane of the two anchors.
constexpr const char* kGrapple = R"(
    {"name": "A", "position": [0, 8, 0], "components": [{"type": "GrappleAnchor"}]},
    {"name": "B", "position": [3, 8, 0], "components": [{"type": "GrappleAnchor"}]},
    {"name": "Ledge", "position": [-2, 4.5, 0], "scale": [1, 0.2, 1], "components": [{"type": "BoxCollider"}]},
    {"name": "Swinger", "position": [-2, 4.9, 0], "components": [
        {"type": "Rigidbody", "constraints": ["FreezePositionZ"]}, {"type": "SphereCollider", "radius": 0.3},
        {"type": "GrappleHook", "hook": "Hook", "fallLimit": 0, "reelSpeed": 0.3}]},
    {"name": "Hook", "position": [-2, 4.9, 0], "components": [{"type": "Rope", "freeEnd": "Swinger"}]})";

TEST_F(RopeDemos, TheHookCatchesTheAnchorAimedAtHoldsTheBallToTheRopeAndLetsGo) {
    Load(CameraAt("[0, 5, -12]") + "," + kGrapple);
    auto* grapple = Get<GrappleHook>("Swinger");
    auto* ball = Get<Rigidbody>("Swinger");
    GameObject* hook = grapple->hook.get();  // inactive, so not found by name
    ASSERT_NE(hook, nullptr);
    Run(0.3f);
    EXPECT_FALSE(hook->activeSelf()) << "no hook out before a press";

    Press(OnScreen({-2, 1, 0}));  // nowhere near an anchor
    EXPECT_EQ(grapple->state(), GrappleHook::State::Idle);
    Lift();

    // The offset is 25 pixels from the anchor's centre, so this also checks that the aim has some
    // tolerance.
    Press(OnScreen({0, 8, 0}) + Vector2{20, -15});  // near A, not on it
    EXPECT_EQ(grapple->state(), GrappleHook::State::Flying);
    EXPECT_TRUE(hook->activeSelf());
    EXPECT_EQ(grapple->anchor(), &world.Find("A")->transform());
    Run(0.4f);
    ASSERT_EQ(grapple->state(), GrappleHook::State::Attached);
    const float caught = grapple->ropeLength();
    // From (-2, 4.9) to (0, 8) is about 3.7 units. The rope takes its length from the distance at
    // the catch, so the ball is not jerked.
    EXPECT_NEAR(caught, Vector3::Distance(ball->position(), {0, 8, 0}), 0.2f);
    EXPECT_GT(hook->GetComponent<Rope>()->length, 3.0f);

    // Held: it swings off the ledge and under the anchor, never further out than the rope.
    float furthest = 0, rightmost = -10;
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        // The excess is taken against the current rope length, since the rope is being reeled in
        // meanwhile. Starting from 0 ignores frames in which the ball is inside the rope's reach,
        // and -10 lies left of anything the ball should reach.
        furthest = std::max(furthest, Vector3::Distance(ball->position(), {0, 8, 0}) - grapple->ropeLength());
        rightmost = std::max(rightmost, ball->position().x);
    }
    EXPECT_LT(furthest, 0.1f);
    EXPECT_GT(rightmost, 0.5f) << "swung past the anchor";
    EXPECT_LT(grapple->ropeLength(), caught - 0.4f) << "reeled in while held";

    Lift();
    EXPECT_EQ(grapple->state(), GrappleHook::State::Idle);
    EXPECT_FALSE(hook->activeSelf());
    // Free, it falls away below the limit and starts over on the ledge.
    Run(4.0f);
    // The ball is back at its starting spot, and 4 s covers both the fall below y = 0 and coming
    // to rest on the ledge.
    EXPECT_NEAR(ball->position().x, -2, 0.3f);
    EXPECT_NEAR(ball->position().y, 4.9f, 0.3f);
}

TEST_F(RopeDemos, TheCraneShiftsTheCratesOfOneSideToTheOther) {
    // The ground's top is at y = 0, so crates of side 0.7 sit at 0.35 and 1.05, one on the other.
    // The trolley hangs at 4.7 - 0.2 = 4.5, and a cable of at most 4.2 lets the hook go down to
    // 0.3, low enough for the bottom crate.
    Load(R"(
        {"name": "Ground", "position": [0, -0.1, 0], "scale": [10, 0.2, 4], "components": [{"type": "BoxCollider"}]},
        {"name": "Boom", "position": [0, 4.7, 0], "children": [
            {"name": "Trolley", "position": [-1.2, -0.2, 0], "components": [{"type": "Rope", "freeEnd": "Hook"}]}]},
        {"name": "Hook", "position": [-1.2, 3.5, 0], "components": [
            {"type": "Rigidbody", "mass": 2, "drag": 0.3, "constraints": ["FreezeRotation", "FreezePositionZ"]},
            {"type": "SphereCollider", "radius": 0.15}]},
        {"name": "Crates", "children": [
            {"name": "Low", "position": [-1.3, 0.35, 0], "scale": [0.7, 0.7, 0.7], "components": [
                {"type": "Rigidbody", "constraints": ["FreezePositionZ", "FreezeRotation"]}, {"type": "BoxCollider"}]},
            {"name": "High", "position": [-1.3, 1.05, 0], "scale": [0.7, 0.7, 0.7], "components": [
                {"type": "Rigidbody", "constraints": ["FreezePositionZ", "FreezeRotation"]}, {"type": "BoxCollider"}]}]},
        {"name": "Crane", "components": [{"type": "Crane", "trolley": "Boom/Trolley", "hook": "Hook",
            "crates": "Crates", "sideA": -1.2, "sideB": 1.2, "cableMax": 4.2}]})");
    auto* crane = Get<Crane>("Crane");
    auto* high = Get<Rigidbody>("High");
    auto* low = Get<Rigidbody>("Low");
    Rigidbody* firstCarried = nullptr;
    float highestCarry = 0;
    // The frame limit keeps a stuck crane from hanging the test; the loop normally ends as soon as
    // both crates are delivered.
    for (int i = 0; i < 60 * 45 && crane->delivered() < 2; ++i) {
        world.Frame(kFrame);
        // Keeps the first crate seen on the hook and is not overwritten by the second.
        if (crane->carried() && !firstCarried) firstCarried = crane->carried();
        if (crane->carried()) highestCarry = std::max(highestCarry, crane->carried()->position().y);
    }
    ASSERT_EQ(crane->delivered(), 2);
    EXPECT_EQ(firstCarried, high) << "the top of the stack first";
    EXPECT_GT(highestCarry, 2.0f) << "lifted clear";
    Run(2.0f);  // the last one settles
    for (Rigidbody* c : {high, low}) {
        EXPECT_NEAR(c->position().x, 1.2f, crane->sideReach) << c->gameObject()->name();
        // A crate resting on the ground has its centre at 0.35, and one stacked on another is
        // higher, so the bound holds for either and fails for a crate that sank.
        EXPECT_GT(c->position().y, 0.2f) << c->gameObject()->name() << ": set down, not dropped through";
    }
}

TEST_F(RopeDemos, TheSnakeCrawlsToThePointerOverItsYardAndWandersOtherwise) {
    assets.Write("resources/Piece.json", R"({"template": {"name": "Piece"}})");
    Resources::SetAssetRoot(assets.root());
    Load(CameraAt("[0, 9, -6]", "[55, 0, 0]") + R"(,
        {"name": "Snake", "components": [
            {"type": "Rope", "segmentCount": 10, "length": 2, "gravityScale": 0, "damping": 0.2},
            {"type": "RopeSnake", "segment": {"template": "Piece"}, "headSize": 0.4, "tailSize": 0.1,
             "yardMin": [-4, -3], "yardMax": [4, 4]}]})");
    auto* snake = Get<RopeSnake>("Snake");
    Transform& head = world.Find("Snake")->transform();
    // Ten segments have eleven end points, and there is one piece per point.
    ASSERT_EQ(snake->pieces().size(), 11u);
    Run(1.0f);
    EXPECT_FALSE(snake->followingPointer()) << "an untouched pointer does not steer it";
    EXPECT_GT(Vector3::Distance(head.position(), {0, 0, 0}), 0.5f) << "wanders";

    // The pointer is placed without being pressed, and the added motion is what marks it as in
    // use. The target (2.5, 2) lies inside the yard, which reaches from (-4, -3) to (4, 4) in x
    // and z.
    Input::SetPointer(false, OnScreen({2.5f, 0, 2}));
    Input::AddPointerMotion({3, 0});
    Run(5.0f);
    EXPECT_TRUE(snake->followingPointer());
    EXPECT_LT(Vector3::Distance(head.position(), {2.5f, 0, 2}), 0.3f);
    // The body lies on the ground behind, tapering, each piece on its rope point.
    const auto& points = world.Find("Snake")->GetComponent<Rope>()->positions();
    for (size_t i = 0; i < snake->pieces().size(); ++i) {
        Transform& p = snake->pieces()[i]->transform();
        // Half of a piece's own height puts its underside at y = 0: a head of 0.4 sits at 0.2 and
        // a tail of 0.1 at 0.05.
        EXPECT_NEAR(p.position().y, p.localScale().y * 0.5f, 1e-3f) << i;
        EXPECT_NEAR(p.position().x, points[i].x, 1e-4f) << i;
    }
    EXPECT_GT(snake->pieces().front()->transform().localScale().x,
              snake->pieces().back()->transform().localScale().x);

    // x = 9 is past the yard's edge at 4, so the snake gives up the pointer although z = 2 would
    // be allowed.
    Input::SetPointer(false, OnScreen({9, 0, 2}));  // off the yard
    Run(0.1f);
    EXPECT_FALSE(snake->followingPointer());
}

TEST_F(RopeDemos, TheNetCatchesTheBallsDroppedOnItAndKeepsOnlyTheNewest) {
    assets.Write("resources/Ball.json", R"({"template": {"name": "Ball", "components": [
        {"type": "Rigidbody", "mass": 0.5}, {"type": "SphereCollider", "radius": 0.25}]}})");
    Resources::SetAssetRoot(assets.root());
    // The net spans 6 gaps of 0.3, or 1.8 units, and a spread of 0.3 keeps the drops near its
    // middle.
    Load(R"({"name": "Net", "position": [0, 3, 0], "components": [
        {"type": "RopeNet", "columns": 7, "rows": 7, "spacing": 0.3},
        {"type": "NetCatcher", "ball": {"template": "Ball"}, "interval": 0.6, "dropHeight": 2, "spread": 0.3,
         "maxBalls": 3}]})");
    auto* catcher = Get<NetCatcher>("Net");
    // At one ball per 0.6 s this is time for about ten drops, far more than the three allowed, so
    // old balls must have been removed.
    Run(6.0f);
    EXPECT_EQ(catcher->balls().size(), 3u);
    // Two and not three, because the newest ball may still be falling when the run ends.
    EXPECT_GE(catcher->Held(), 2);
    for (const auto& b : catcher->balls()) {
        ASSERT_TRUE(b);
        EXPECT_GT(b->transform().position().y, 3 - 1.0f) << "in the net, not through it";
    }
    // The net itself has no Rigidbody, so counting bodies in the world shows that old balls were
    // destroyed and not merely dropped from the catcher's list.
    EXPECT_EQ(world.FindObjectsOfType<Rigidbody>().size(), 3u) << "older balls are gone from the scene";
}

}  // namespace
