// SceneUnloadWatch: tells destruction handlers whether their object is going because the scene is
// being unloaded, so whatever they spawn then can go with the old scene instead of leaking into
// the next one.
#pragma once

#include "engine/core/World.h"

namespace cuff {

class SceneUnloadWatch final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::Input;
    // The world's watch, added on first use.
    static SceneUnloadWatch& Of(engine::World& world);

    bool unloading() const { return unloading_; }

    void OnSceneUnload() override { unloading_ = true; }
    // The unload ends before the next frame starts.
    void PollInput() override { unloading_ = false; }

private:
    bool unloading_ = false;
};

}  // namespace cuff
