// Transform shortcuts: what each moves (world or local, whole or one axis), the shortest-arc
// rotation, and exact end values.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/tweening/TransformTweens.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

TEST(TransformTweens, EachShortcutMovesItsPropertyOnlyAndEndsExactly) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> start;
        std::function<Vector3(Transform&)> read;
        Vector3 half, end;
        // Other code writing what the shortcut leaves alone, right after it starts.
        std::function<void(Transform&)> meddle = nullptr;
    };
    const Case cases[] = {
        // The parent sits at (10, 0, 0) and is turned 90 degrees about y; the child starts at its origin.
        {"MoveTo is world space",
         [](Transform& t) {
             return MoveTo(t, {20, 4, 0}, 1);
         },
         [](Transform& t) { return t.position(); },
         {15, 2, 0},
         {20, 4, 0}},
        {"LocalMoveTo is parent space",
         [](Transform& t) {
             return LocalMoveTo(t, {0, 0, 4}, 1);
         },
         [](Transform& t) { return t.position(); },
         {12, 0, 0},
         {14, 0, 0}},
        {"MoveXTo leaves y and z to others",
         [](Transform& t) { return MoveXTo(t, 14, 1); },
         [](Transform& t) { return t.position(); },
         {12, 7, 0},
         {14, 7, 0},
         [](Transform& t) {
             t.position({t.position().x, 7, 0});
         }},
        {"LocalMoveZTo",
         [](Transform& t) { return LocalMoveZTo(t, -2, 1); },
         [](Transform& t) { return t.localPosition(); },
         {0, 7, -1},
         {0, 7, -2},
         [](Transform& t) {
             t.localPosition({0, 7, 0});
         }},
        // From 90 about y to 360 is a quarter turn back, not three quarters on: halfway faces 45.
        {"RotateTo takes the short way",
         [](Transform& t) {
             return RotateTo(t, {0, 360, 0}, 1);
         },
         [](Transform& t) { return t.forward(); },
         {0.70711f, 0, 0.70711f},
         {0, 0, 1}},
        {"LocalRotateTo",
         [](Transform& t) {
             return LocalRotateTo(t, {0, -90, 0}, 1);
         },
         [](Transform& t) { return t.forward(); },
         {0.70711f, 0, 0.70711f},
         {0, 0, 1}},
        {"ScaleTo uniform",
         [](Transform& t) { return ScaleTo(t, 3.0f, 1); },
         [](Transform& t) { return t.localScale(); },
         {2, 2, 2},
         {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* parent = world.CreateGameObject("Parent");
        parent->transform().position({10, 0, 0});
        parent->transform().rotation(Quaternion::Euler(0, 90, 0));
        GameObject* child = world.CreateGameObject("Child", &parent->transform());
        Transform& t = child->transform();
        t.localPosition({0, 0, 0});
        int completions = 0;
        c.start(t).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        if (c.meddle) c.meddle(t);
        world.Frame(0.25f);
        world.Frame(0.25f);
        ExpectNear(c.read(t), c.half);
        world.Frame(0.25f);
        world.Frame(0.25f);
        ExpectNear(c.read(t), c.end);
        EXPECT_EQ(completions, 1);
    }
}
