// The frame's schedule of engine systems: what a frame changes is heard and drawn in that frame,
// whichever system was created first.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/VirtualCameraSystem.h"
#include "support/Probe.h"

namespace engine {
namespace {

TEST(FrameSchedule, SystemsRunBySlotWhateverTheOrderTheyWereMadeIn) {
    World world;
    // Made backwards: render-side first, input last.
    world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
    UISystem::Of(world);
    VirtualCameraSystem::Get();
    std::vector<SystemSlot> slots;
    for (WorldSystem* s : world.Systems()) slots.push_back(s->slot());
    EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()));
    EXPECT_EQ(world.Systems().front(), world.GetSystem<VirtualCameraSystem>());
}

TEST(FrameSchedule, TheListenerAndTheUIAreCurrentInTheFrameThatMovedThem) {
    test::UIFixture f(1080, 1920);
    World& world = f.world;
    // The audio system exists before any camera system, as in the game's start-up.
    auto* audio = world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<AudioListener>();
    GameObject* shot = world.CreateGameObject("Shot");
    shot->AddComponent<VirtualCamera>()->damping = 0;
    RectTransform* button = f.Target("Button", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200}});
    f.ui->drawn(true);  // as the game's overlay draws it
    world.Frame(0.02f);

    // Update moves the shot and the button; nothing else touches them.
    auto* mover = world.CreateGameObject("Mover")->AddComponent<test::Probe>();
    mover->onUpdate = [&](test::Probe&) {
        shot->transform().position(shot->transform().position() + Vector3(0, 0, 10));
        button->anchoredPosition(button->anchoredPosition() + Vector2(300, 0));
    };
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        world.Frame(0.02f);
        EXPECT_FLOAT_EQ(cam->transform().position().z, 10.0f * frame) << "the camera is on its shot";
        EXPECT_FLOAT_EQ(audio->device().listenerPosition().z, 10.0f * frame) << "and the ear with it";
        Graphic* hit = f.ui->RaycastLaidOut(f.ScreenOf({300.0f * frame, 0}));
        EXPECT_TRUE(hit && hit->gameObject() == button->gameObject()) << "drawn where Update put it";
    }
}

}  // namespace
}  // namespace engine
