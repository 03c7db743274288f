// Tween: handle calls, each resolved through the pool by index and generation.
#include "engine/tweening/Tween.h"

#include "engine/tweening/TweenPool.h"

namespace engine {

namespace {

// Calls f(pool) when the handle names a live transition.
template <class F>
void WithLive(const std::weak_ptr<TweenPool>& weak, uint32_t index, uint32_t generation, F&& f) {
    // The locked pointer keeps the pool alive until f returns, even if f causes its other owners
    // to let go.
    if (auto pool = weak.lock())
        if (pool->IsLive(index, generation)) f(*pool);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.SetEase(index_, ease); });
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    // Read before the capture below moves the curve away.
    const float span = curve.length() > 0 ? curve.keys().back().time : 0.0f;
    // With a last key at time 2, progress 0.5 evaluates the curve at 1. An empty curve, or one
    // whose last key is not after 0, uses a scale of 1 instead.
    const float scale = span > 0.0f ? span : 1.0f;
    return SetEase([curve = std::move(curve), scale](float t) { return curve.Evaluate(t * scale); });
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.SetEase(index_, std::move(ease)); });
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The pool turns a negative or NaN delay into 0.
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.SetDelay(index_, seconds); });
    return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.SetClock(index_, clock); });
    return *this;
}

// There is one callback per record, so a second call replaces the first.
Tween& Tween::OnComplete(std::function<void()> callback) {
    WithLive(pool_, index_, generation_,
             [&](TweenPool& pool) { pool.OnComplete(index_, std::move(callback)); });
    return *this;
}

// Replaces a link to an object as well; an empty function removes the link altogether.
Tween& Tween::SetLink(std::function<bool()> alive) {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.SetLink(index_, std::move(alive)); });
    return *this;
}

Tween& Tween::SetLinkTo(std::shared_ptr<const LifeBlock> life) {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.SetLink(index_, std::move(life)); });
    return *this;
}

// Stopping a sequence also stops its members. The record is only marked done here and its slot is
// released when an update compacts the list, so a setter may stop its own transition.
void Tween::Stop() {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { pool.Stop(index_); });
}

bool Tween::IsActive() const {
    bool live = false;
    // Being called at all is the answer, so the pool argument is unused.
    WithLive(pool_, index_, generation_, [&](TweenPool&) { live = true; });
    return live;
}

bool Tween::IsPlaying() const {
    bool playing = false;
    WithLive(pool_, index_, generation_, [&](TweenPool& pool) { playing = pool.IsRunning(index_); });
    return playing;
}

}  // namespace engine
