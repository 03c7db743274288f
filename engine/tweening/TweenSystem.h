// TweenSystem: puts a world's TweenService into its frame loop. The world advances every transition
// once per frame, after routines and delayed calls and before LateUpdate: game-clock transitions by
// the scaled frame time, real-clock ones by the unscaled (capped) frame time.
//
// Of(world) finds a world's system or adds one; Get() does so on the current world, for game code
// that has no world at hand. Adding a system while the world walks its systems (from a contact
// callback, say) is unsafe, so a game adds it when it makes the world and code elsewhere only
// finds it.
#pragma once

#include "engine/core/World.h"
#include "engine/tweening/TweenService.h"

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Transitions;
    // The system of the current world, added on first use.
    static TweenSystem& Get();
    // The system of a given world, added on first use.
    static TweenSystem& Of(World& world);

    TweenService& service() { return service_; }

    void AdvanceTransitions(float scaledDt, float realDt) override { service_.Update(scaledDt, realDt); }

private:
    TweenService service_;
};

}  // namespace engine
