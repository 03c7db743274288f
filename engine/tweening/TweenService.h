// TweenService: runs every transition of one world. The frame loop calls Update once per frame
// (after routines, before LateUpdate); components start transitions through To and keep the Tween.
//
// Transitions know nothing of objects: they run whether or not anything is active, and stop early
// only through Stop, StopAll or a link (Tween::SetLink) that reports its owner gone.
//
// New transitions use DefaultEase(), OutQuad unless changed. A duration of 0 completes at the next
// Update, never inside To. A transition started during an Update (from a setter, completion or
// link) first moves at the next Update.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/tweening/Ease.h"
#include "engine/tweening/Sequence.h"
#include "engine/tweening/Tween.h"
#include "engine/tweening/ValueTrack.h"

namespace engine {

// Anything that interpolates as start + (end - start) * k.
template <class T>
concept Tweenable = std::copyable<T> && requires(const T a, const T b, float k) {
    { a + (b - a) * k } -> std::convertible_to<T>;
};

class TweenPool;

class TweenService {
public:
    TweenService();
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Moves a value toward `end` over `duration` seconds. The getter is read once, when the
    // transition begins to move (after its delay); each update then writes
    // start + (end - start) * ease(elapsed / duration) through the setter, and the last update
    // writes `end` exactly. T is deduced from `end` (float, Vector2/3/4, Color, ...); components are
    // not wrapped, so a Vector3 of Euler angles may run past 360.
    template <Tweenable T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
        // Floats, the most common by far, live in the pool's own store and step without a call
        // through TweenTrack.
        if constexpr (std::is_same_v<T, float>)
            return StartFloat(std::move(getter), std::move(setter), end, duration);
        else
            return Start(std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), end),
                         duration);
    }

    // An empty sequence; an empty one completes at the next Update.
    Sequence NewSequence();

    // Advances game-clock transitions by scaledDt and real-clock ones by realDt (seconds), in the
    // order they were started. Calls from inside a callback of this service are ignored.
    void Update(float scaledDt, float realDt);
    // Stops everything without completing.
    void StopAll();
    // Active transitions, sequences included (a sequence and its members count one each).
    int Count() const;

    Ease DefaultEase() const;
    void DefaultEase(Ease ease);

private:
    Tween Start(std::unique_ptr<TweenTrack> track, float duration);
    Tween StartFloat(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                     float duration);

    std::shared_ptr<TweenPool> pool_;
};

}  // namespace engine
