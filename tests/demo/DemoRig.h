// DemoRig: a world with physics, the pointer and keys stepped per frame, a portrait screen, and the
// demo types registered; scenes are small JSON texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo/DemoTypes.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/InputSystem.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITypes.h"
#include "support/TempAssets.h"

namespace test {

// Gives demo tests a world that behaves the same on each run, with a fixed random seed, screen
// size and physics step. A test loads its objects as JSON with Load, advances time with Run, then
// reads components with Get or screen positions with OnScreen, which needs a main camera such as
// the one CameraAt describes.
struct DemoRig : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    TempAssets assets;
    engine::World world;

    void SetUp() override {
        engine::RegisterCoreTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterRenderEffectTypes();
        engine::RegisterUITypes();
        cuff::RegisterDemoTypes();
        engine::Random::InitState(5);
        // Both sizes have to agree, or the pixels from OnScreen would not match the screen.
        engine::Screen::SetSize(540, 960);
        engine::Camera::SetScreenSize(540, 960);
        engine::PhysicsSystem::Of(world);
        world.AddSystem(std::make_unique<engine::InputSystem>());
        world.time().fixedDeltaTime = 0.02f;
    }

    // objects: the JSON of the scene's object list (without brackets).
    void Load(const std::string& objects) {
        world.BeginBatch();
        try {
            engine::LoadSceneFile(world,
                                  assets.Write("scenes/demo.json", "{\"objects\": [" + objects + "]}"));
        } catch (...) {
            // Closes the batch before passing the error on, so a scene that fails to load does not
            // leave the world inside it.
            world.EndBatch();
            throw;
        }
        world.EndBatch();
        world.RunPendingStarts();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30, where plain truncation could
        // lose one.
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) world.Frame(kFrame);
    }
    template <class T>
    T* Get(const char* object) {
        engine::GameObject* go = world.Find(object);
        EXPECT_NE(go, nullptr) << object;
        // A missing object fails the test but still returns null, so callers check before use.
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Where a world point shows on the screen (pixels, bottom-left origin).
    engine::Vector2 OnScreen(const engine::Vector3& p) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    static std::string CameraAt(const char* position, const char* rotation = "[0, 0, 0]") {
        // Both arguments are pasted in unquoted, so they have to be JSON arrays.
        return std::string(R"({"name": "Cam", "tag": "MainCamera", "position": )") + position +
               ", \"rotation\": " + rotation + R"(, "components": [{"type": "Camera", "fieldOfView": 60}]})";
    }
};

}  // namespace test
