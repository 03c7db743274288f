// ValueTrack<T>: a TweenTrack over any value with +, - and * float (vectors, Color; floats are kept
// in the pool itself), read and written through the caller's getter and setter. Components are interpolated as they are, with no
// wrapping, so Euler angles can run past 360.
#pragma once

#include <functional>
#include <utility>

#include "engine/tweening/TweenTrack.h"

namespace engine {

template <class T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
        : setter_(std::move(setter)), start_(end), end_(end), getter_(std::move(getter)) {}

    void Begin() override {
        if (getter_) start_ = getter_();
    }

    void Apply(float k) override {
        if (!setter_) return;
        // start + (end - start) * 1 need not round to end, and the last write must be exact.
        if (k == 1.0f)
            setter_(end_);
        else
            setter_(start_ + (end_ - start_) * k);
    }

private:
    // What Apply reads every frame first, next to the object's start; the getter is read once.
    std::function<void(const T&)> setter_;
    T start_;
    T end_;
    std::function<T()> getter_;
};

}  // namespace engine
