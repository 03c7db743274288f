// FXMoveTo: every way of moving arrives (at several frame rates), once; moving targets are
// followed; the scale curve; a start on the target.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "fx/FXMoveTo.h"

namespace {

using namespace engine;
using namespace cuff;

struct Mover {
    GameObject* go;
    FXMoveTo* move;
    int arrivals = 0;
};

// The mover starts at the origin; it is enabled (starts its move) at creation.
void StartMover(World& world, Mover& m, FXMoveTo::MoveType type, const Vector3& target) {
    world.BeginBatch();
    m.go = world.CreateGameObject("mover");
    m.move = m.go->AddComponent<FXMoveTo>();
    m.move->moveType = type;
    m.move->targetPos = target;
    m.move->onReachTarget.AddListener([&m] { ++m.arrivals; });
    world.EndBatch();
}

TEST(FXMoveTo, EveryWayArrivesOnceAtThirtyFortyFiveAndSixtyFrames) {
    struct Case {
        const char* name;
        FXMoveTo::MoveType type;
        float speed;
        float within;  // seconds of game time it may take
    };
    const Case cases[] = {
        {"linear 2 m/s over 10 m", FXMoveTo::MoveType::Linear, 2, 5.1f},
        {"lerp", FXMoveTo::MoveType::Lerp, 3, 4},
        {"arc", FXMoveTo::MoveType::Bezier, 0.5f, 2.1f},
        // Fast enough to step well past the arc's end in one frame: it still arrives.
        {"fast arc", FXMoveTo::MoveType::Bezier, 40, 0.1f},
    };
    for (const Case& c : cases)
        for (float fps : {30.0f, 45.0f, 60.0f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(fps)) + " fps");
            World world;
            Mover m;
            StartMover(world, m, c.type, {10, 0, 0});
            m.move->linearSpeed = m.move->lerpSpeed = m.move->bezierSpeed = c.speed;
            float t = 0;
            Vector3 last = m.go->transform().position();
            float furthest = 0;
            while (t < c.within && !m.move->reached()) {
                world.Frame(1 / fps);
                t += 1 / fps;
                furthest = std::max(furthest, m.go->transform().position().x);
                if (c.type == FXMoveTo::MoveType::Lerp) {
                    EXPECT_GE(m.go->transform().position().x, last.x);
                }
                last = m.go->transform().position();
            }
            EXPECT_TRUE(m.move->reached());
            EXPECT_EQ(m.arrivals, 1);
            EXPECT_FALSE(m.move->enabled());
            EXPECT_LE((m.go->transform().position() - Vector3(10, 0, 0)).magnitude(), m.move->threshold);
            EXPECT_LE(furthest, 10.0f + 1e-4f);  // nothing overshoots the target
            for (int i = 0; i < 5; ++i) world.Frame(1 / fps);
            EXPECT_EQ(m.arrivals, 1);
            if (c.type == FXMoveTo::MoveType::Linear) {
                EXPECT_NEAR(t, 4.95f, 0.06f);
            }
        }
}

TEST(FXMoveTo, ArcFollowsAMovingTargetFromWhereItStarted) {
    World world;
    Mover m;
    StartMover(world, m, FXMoveTo::MoveType::Bezier, {});
    GameObject* target = world.CreateGameObject("target");
    target->transform().position({4, 0, 0});
    m.move->target = &target->transform();
    m.move->enabled(false);
    m.move->enabled(true);  // a new move, now towards the target object
    m.move->bezierSpeed = 1;
    for (int i = 0; i < 30; ++i) {
        target->transform().position(target->transform().position() + Vector3(0, 0, 0.1f));
        world.Frame(1 / 60.0f);
    }
    // Half way along the arc (t = 0.5): a quarter start, half control point, a quarter target.
    const Vector3 p = target->transform().position();
    const Vector3 control = p * 0.5f + Vector3(0, 1, 0);
    const Vector3 expected = control * 0.5f + p * 0.25f;
    EXPECT_LT((m.go->transform().position() - expected).magnitude(), 0.05f);
    for (int i = 0; i < 60; ++i) world.Frame(1 / 60.0f);
    EXPECT_TRUE(m.move->reached());
    EXPECT_LE((m.go->transform().position() - p).magnitude(), 0.1f);
}

TEST(FXMoveTo, ScalesByWhatIsLeftAndArrivesAtOnceFromOnTheTarget) {
    struct Case {
        const char* name;
        Vector3 target;
        int frames;
        float scale;
    };
    for (const Case c : {Case{"half way", {10, 0, 0}, 30, 0.5f}, Case{"on the target", {0, 0, 0}, 1, 0.0f}}) {
        SCOPED_TRACE(c.name);
        World world;
        Mover m;
        StartMover(world, m, FXMoveTo::MoveType::Linear, c.target);
        m.move->linearSpeed = 10;
        m.move->threshold = 0.01f;
        m.move->enableScaleCurve = true;
        m.move->scaleCurve = AnimationCurve::Linear(0, 1, 1, 0);  // shrinks to nothing on arrival
        for (int i = 0; i < c.frames; ++i) world.Frame(1 / 60.0f);
        const float s = m.go->transform().localScale().x;
        EXPECT_FALSE(std::isnan(s));
        EXPECT_NEAR(s, c.scale, 1e-3f);
        EXPECT_EQ(m.arrivals, c.frames == 1 ? 1 : 0);
    }
}

}  // namespace
