// Sequence: transitions (and pauses) played one after another, itself a transition: it has a delay,
// a clock, a link and a completion, and can be appended to another sequence.
//
// Time left over when a member finishes carries into the next member within the same update, so a
// sequence lasts the sum of its members' delays, durations and intervals. Members follow the
// sequence's clock. Stopping the sequence stops the running member and every one still to come;
// stopping one member skips it.
#pragma once

#include "engine/tweening/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // The member must be a transition that has not yet been updated (append it in the frame it is
    // started) and belongs to no other sequence; anything else throws std::logic_error.
    Sequence& Append(const Tween& member);
    Sequence& AppendInterval(float seconds);

    // Ease settings are ignored for a sequence; each member keeps its own.
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetClock(TweenClock clock) {
        Tween::SetClock(clock);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& SetLink(std::function<bool()> alive) {
        Tween::SetLink(std::move(alive));
        return *this;
    }
    template <class T>
    Sequence& SetLink(const Ref<T>& owner) {
        Tween::SetLink(owner);
        return *this;
    }

private:
    using Tween::Tween;
    friend class TweenService;
};

}  // namespace engine
