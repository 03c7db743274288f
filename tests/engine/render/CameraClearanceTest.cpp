// CameraClearance: an object near the main camera shrinks out of view and comes back at its own
// scale once the camera is clear.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraClearance.h"

using namespace engine;

// The camera stays at the origin and centre is zero, so the prisoner's z is its distance from the
// camera. The moves to 4.9 and 5.1 fall just either side of the radius of 5.
TEST(CameraClearance, ShrinksNearTheCameraAndGrowsBackToItsOwnScale) {
    World w;
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* prisoner = w.CreateGameObject("Prisoner");
    GameObject* model = w.CreateGameObject("Model");
    model->transform().SetParent(&prisoner->transform(), false);
    model->transform().localScale({2, 2, 2});
    auto* c = prisoner->AddComponent<CameraClearance>();
    c->target = &model->transform();
    c->radius = 5;
    c->shrinkTime = 0.1f;
    c->centre = {};
    auto run = [&](float seconds) {
        // A run of 0.2 s is about ten frames, twice shrinkTime, so a change of size is finished
        // when it returns.
        for (float t = 0; t < seconds; t += 0.02f) w.Frame(0.02f);
    };

    prisoner->transform().position({0, 0, 20});
    run(0.2f);
    EXPECT_EQ(c->visibility(), 1.0f);
    EXPECT_EQ(model->transform().localScale(), Vector3(2, 2, 2));

    prisoner->transform().position({0, 0, 4.9f});
    // One frame is 0.02 s of the 0.1 s shrinkTime, so the model must be caught between full size
    // and hidden.
    w.Frame(0.02f);
    float partway = model->transform().localScale().x;
    EXPECT_LT(partway, 2.0f);
    EXPECT_GT(partway, 0.1f) << "shrinks over time, not at once";
    run(0.2f);
    EXPECT_EQ(c->visibility(), 0.0f);
    EXPECT_LT(model->transform().localScale().x, 0.01f);
    // The scale stays just above zero even at visibility 0; a zero scale would leave a matrix that
    // cannot be inverted.
    EXPECT_GT(model->transform().localScale().x, 0.0f);
    EXPECT_EQ(prisoner->transform().localScale(), Vector3(1, 1, 1)) << "its own transform is untouched";

    prisoner->transform().position({0, 0, 5.1f});
    run(0.2f);
    EXPECT_EQ(c->visibility(), 1.0f);
    EXPECT_EQ(model->transform().localScale(), Vector3(2, 2, 2));

    // Switched off while shrunk, it shows at its own scale.
    prisoner->transform().position({0, 0, 1});
    run(0.2f);
    c->enabled(false);
    // No frame runs after the switch, so disabling has to restore the scale at once.
    EXPECT_EQ(model->transform().localScale(), Vector3(2, 2, 2));
}
