// EffectTestScene: the smallest world for effect components — registration, a fixed seed and a
// fixed frame time.
#pragma once

#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RenderEffectTypes.h"

namespace test {

struct EffectTestScene {
    static constexpr float kFrame = 0.02f;

    EffectTestScene() {
        engine::RegisterRenderEffectTypes();
        engine::Random::InitState(7);
        world.RunPendingStarts();
    }
    engine::GameObject* Make(std::string name, engine::Transform* parent = nullptr) {
        return world.CreateGameObject(std::move(name), parent);
    }
    // Frames of kFrame until `seconds` have passed (rounded to whole frames).
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }

    engine::World world;
};

}  // namespace test
