// TrailRenderer points aging out after `time`; LineRenderer points in world and local space.
#include <gtest/gtest.h>

#include "EffectTestScene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using test::EffectTestScene;

// Drives both renderers through a scene and compares the points they keep with the ones they would
// draw. The trail tests move an object one step per frame and let the scene's clock lay and expire
// points. The line tests set points directly and need no frames, since WorldPoints works from the
// current fields and transform. Each test builds its own scene, so no points carry over between
// them.
TEST(TrailRenderer, PointsAgeOutAfterTime) {
    EffectTestScene s;
    GameObject* go = s.Make("member");
    auto* trail = go->AddComponent<TrailRenderer>();
    // Falls between two frame ages, 0.50 and 0.52 s, so float rounding cannot decide whether the
    // oldest point survives.
    trail->time = 0.51f;
    // Below the 0.1 moved per frame, so each frame lays a point.
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 50; ++i) {
        go->transform().position({0, 0, 0.1f * (i + 1)});
        s.Run(EffectTestScene::kFrame);
    }
    // One point per frame for the last 0.5 s (frames aged 0 .. 0.50).
    ASSERT_EQ(trail->positionCount(), 26);
    // Index 0 is the oldest point: 26 of 50 remain, so it was laid at i = 24, where z = 0.1 * 25.
    EXPECT_NEAR(trail->GetPosition(0).z, 2.5f, 1e-4f);
    EXPECT_NEAR(trail->GetPosition(25).z, 5.0f, 1e-4f);

    std::vector<LinePoint> drawn = trail->WorldPoints();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_NEAR(drawn.back().width, trail->startWidth, 1e-4f);  // newest end at the object
    EXPECT_LT(drawn.front().width, drawn.back().width);
    EXPECT_LT(drawn.front().color.a, drawn.back().color.a);

    // Standing still lays nothing new; not emitting, the old points still go.
    s.Run(0.2f);
    // Ten more frames age the points to 0.20 .. 0.70 s; those from 0.20 to 0.50 s stay, which is
    // 16.
    EXPECT_EQ(trail->positionCount(), 16);
    trail->emitting = false;
    // The newest point is now 0.6 s old, past the 0.51 s limit, so none is left.
    s.Run(0.4f);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(trail->WorldPoints().empty());
}

TEST(TrailRenderer, SwitchedBackOnItStartsFreshWhereTheObjectIs) {
    EffectTestScene s;
    GameObject* go = s.Make("member");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 5;
    for (int i = 0; i < 10; ++i) {
        go->transform().position({0, 0, 0.2f * i});
        s.Run(EffectTestScene::kFrame);
    }
    EXPECT_EQ(trail->positionCount(), 10);
    trail->enabled(false);
    // Moved while disabled: had the old points been kept, the trail would stretch from z = 1.8 to
    // 30.
    go->transform().position({0, 0, 30});
    s.Run(0.2f);
    trail->enabled(true);
    s.Run(EffectTestScene::kFrame);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_NEAR(trail->GetPosition(0).z, 30, 1e-4f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(LineRenderer, WorldOrLocalPoints) {
    struct Case {
        bool world, loop;
        std::vector<Vector3> expected;
    };
    // The object sits at (1,2,3), turned 90 degrees right (+x becomes -z) and scaled by 2.
    const Case cases[] = {
        {true, false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {false, false, {{1, 2, 3}, {1, 2, 1}, {1, 4, 1}}},
        {false, true, {{1, 2, 3}, {1, 2, 1}, {1, 4, 1}, {1, 2, 3}}},
    };
    // Local (1,0,0) scales to (2,0,0), turns to (0,0,-2) and lands on (1,2,1). A loop repeats the
    // first point at the end, and world points ignore the transform.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world ? "world" : "local") + (c.loop ? " loop" : ""));
        EffectTestScene s;
        GameObject* go = s.Make("line");
        go->transform().position({1, 2, 3});
        go->transform().rotation(Quaternion::Euler(0, 90, 0));
        go->transform().localScale({2, 2, 2});
        auto* line = go->AddComponent<LineRenderer>();
        line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        line->useWorldSpace = c.world;
        line->loop = c.loop;
        std::vector<LinePoint> pts = line->WorldPoints();
        ASSERT_EQ(pts.size(), c.expected.size());
        for (size_t i = 0; i < pts.size(); ++i)
            EXPECT_LT(Vector3::Distance(pts[i].position, c.expected[i]), 1e-4f) << i;
    }
}

TEST(LineRenderer, WidthsColoursAndPointCount) {
    EffectTestScene s;
    auto* line = s.Make("line")->AddComponent<LineRenderer>();
    line->positionCount(3);
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPosition(1, {0, 1, 0});
    line->SetPosition(2, {0, 2, 0});
    line->SetPosition(7, {9, 9, 9});  // out of range: ignored
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    // Scales the blended width: the middle point gets (0.2 + 0.6) / 2 * 0.5 = 0.2.
    line->widthMultiplier = 0.5f;
    line->startColor = Color::red();
    line->endColor = Color::blue();
    std::vector<LinePoint> pts = line->WorldPoints();
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0].width, 0.1f, 1e-5f);
    EXPECT_NEAR(pts[1].width, 0.2f, 1e-5f);
    EXPECT_NEAR(pts[2].width, 0.3f, 1e-5f);
    EXPECT_EQ(pts[1].color, Color(0.5f, 0, 0.5f, 1));
    line->positionCount(4);  // grows with copies of the last point
    EXPECT_EQ(line->GetPosition(3), Vector3(0, 2, 0));
    // A single point spans no segment, so nothing is drawn.
    line->positionCount(1);
    EXPECT_TRUE(line->WorldPoints().empty());
}

}  // namespace
}  // namespace engine
