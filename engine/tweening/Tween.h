// Tween: the handle to one running transition. A small value: copying it copies the name, not the
// transition. It reads as inactive once the transition has finished, been stopped, or its service
// is gone, and a slot reused for a later transition never answers to an old handle.
//
// Settings chain (`service.To(...).SetEase(Ease::InBack).SetDelay(0.2f)`) and do nothing on an
// inactive handle. A delay set after the first update is ignored; everything else may change at any
// time and counts from the next update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tweening/AnimationCurve.h"
#include "engine/tweening/Ease.h"
#include "engine/tweening/TweenClock.h"

namespace engine {

class TweenPool;

class Tween {
public:
    Tween() = default;  // none: inactive, every call a no-op

    Tween& SetEase(Ease ease);
    // The curve's time from 0 to its last key is stretched over the duration; its value is the
    // progress. The last update writes start + (end - start) * (value of the last key), which is
    // exactly the end value when the curve ends at 1 (as every built-in ease does).
    Tween& SetEase(AnimationCurve curve);
    Tween& SetEase(std::function<float(float)> ease);
    // Seconds on the transition's clock before it reads its start value and begins to move.
    Tween& SetDelay(float seconds);
    // Ignored for a member of a sequence: the sequence's clock drives its members.
    Tween& SetClock(TweenClock clock);
    // Runs once, after the update that wrote the end value. Not run when stopped.
    Tween& OnComplete(std::function<void()> callback);
    // Checked before every update; once it returns false the transition stops without writing.
    Tween& SetLink(std::function<bool()> alive);
    // Lives as long as the object behind the handle (a scene object, a component, an asset): once
    // it is destroyed the transition stops without writing. A handle that is already none stops it
    // at its next update.
    template <class T>
    Tween& SetLink(const Ref<T>& owner) {
        return SetLinkTo(owner.lifeBlock());
    }

    // Stops without writing or completing; a no-op once finished.
    void Stop();
    // Not yet finished or stopped (waiting for its delay or its turn in a sequence counts).
    bool IsActive() const;
    // Active and moving: its delay is over (and, in a sequence, its turn has come).
    bool IsPlaying() const;

    bool operator==(const Tween& other) const {
        return index_ == other.index_ && generation_ == other.generation_ &&
               !pool_.owner_before(other.pool_) && !other.pool_.owner_before(pool_);
    }

protected:
    Tween& SetLinkTo(std::shared_ptr<const LifeBlock> life);

    Tween(std::weak_ptr<TweenPool> pool, uint32_t index, uint32_t generation)
        : pool_(std::move(pool)), index_(index), generation_(generation) {}

    std::weak_ptr<TweenPool> pool_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;

    friend class TweenService;
    friend class Sequence;
};

}  // namespace engine
