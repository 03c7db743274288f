// FXLineRendererCircle: the ring's points, width and loop, redrawn on every property write.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "fx/FXLineRendererCircle.h"

namespace {

using namespace engine;
using namespace cuff;

// Adds a circle to an otherwise empty object and reads back the line renderer that came with it:
// first the default ring, then the ring after each setter, with no frame run in between.
TEST(FXLineRendererCircle, DrawsAClosedLocalRingAndRedrawsOnEachWrite) {
    World world;
    GameObject* go = world.CreateGameObject("ring");
    auto* circle = go->AddComponent<FXLineRendererCircle>();  // brings its own line renderer
    LineRenderer* line = go->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->loop);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.2f);
    ASSERT_EQ(line->positionCount(), 40);
    // Point 10 of 40 is a quarter turn, so x is 0 and z the radius; the cosine there is not
    // exactly 0 in floats, hence the tolerance.
    EXPECT_NEAR((line->GetPosition(10) - Vector3(0, 0, 2)).magnitude(), 0, 1e-5f);
    EXPECT_EQ(line->GetPosition(0), Vector3(2, 0, 0));

    circle->Radius(5);
    EXPECT_NEAR((line->GetPosition(10) - Vector3(0, 0, 5)).magnitude(), 0, 1e-5f);
    circle->LineWitdh(0.5f);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.5f);

    struct Case {
        int count;
        int points;
    };
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{-4, 0}, Case{7, 7}}) {
        SCOPED_TRACE(c.count);
        circle->VertexCount(c.count);
        ASSERT_EQ(line->positionCount(), c.points);
        for (int i = 0; i < c.points; ++i) {
            // The radius is still 5 from the write above. With 0 points the loop body never runs,
            // so nothing divides by zero.
            const float a = 6.2831855f * i / c.points;
            EXPECT_NEAR((line->GetPosition(i) - Vector3(5 * std::cos(a), 0, 5 * std::sin(a))).magnitude(), 0, 1e-4f);
        }
    }
}

}  // namespace
