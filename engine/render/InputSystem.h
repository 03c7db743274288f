// InputSystem: the frame loop's input step. Runs the app's poll (the window's events) if one is set,
// then advances Input to the new frame, so edges last exactly one frame in windowed and headless runs.
#pragma once

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Input.h"

namespace engine {

class InputSystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Input;
    explicit InputSystem(std::function<void()> poll = {}) : poll_(std::move(poll)) {}
    void PollInput() override {
        if (poll_) poll_();
        Input::Advance();
    }

private:
    std::function<void()> poll_;
};

}  // namespace engine
