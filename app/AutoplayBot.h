// AutoplayBot: plays the one input of the game. On the ground it holds (accelerate); in the air it
// lets go while rising (glide forward over the gap) and holds while falling (dive to land sooner).
// It runs in the input phase, so the crowd's physics step reads what it decided this frame.
#pragma once

#include "engine/core/World.h"

namespace cuff {

class AutoplayBot final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::InputDriver;
    // A bot that does not drive only decides and counts (beside a replay of its own run).
    explicit AutoplayBot(bool drive = true) : drive_(drive) {}
    void PollInput() override;
    int presses() const { return presses_; }

private:
    bool drive_ = true;
    bool held_ = false;
    int presses_ = 0;
};

}  // namespace cuff
