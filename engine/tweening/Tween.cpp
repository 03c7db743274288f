// Tween: handle calls, each resolved through the pool by index and generation.
#include "engine/tweening/Tween.h"

#include "engine/tweening/TweenPool.h"

namespace engine {

namespace {

bool Live(const TweenPool::Record* r) {
    return r && (r->state == TweenPool::State::Waiting || r->state == TweenPool::State::Running);
}

// Calls f(pool, record) when the handle names a live transition.
template <class F>
void WithLive(const std::weak_ptr<TweenPool>& weak, uint32_t index, uint32_t generation, F&& f) {
    if (auto pool = weak.lock()) {
        TweenPool::Record* r = pool->Find(index, generation);
        if (Live(r)) f(*pool, *r);
    }
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    WithLive(pool_, index_, generation_, [&](TweenPool&, TweenPool::Record& r) {
        r.ease = ease;
        r.customEase = nullptr;
        r.hasCustomEase = false;
    });
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    const float span = curve.length() > 0 ? curve.keys().back().time : 0.0f;
    const float scale = span > 0.0f ? span : 1.0f;
    return SetEase([curve = std::move(curve), scale](float t) { return curve.Evaluate(t * scale); });
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    WithLive(pool_, index_, generation_, [&](TweenPool&, TweenPool::Record& r) {
        r.customEase = std::move(ease);
        r.hasCustomEase = static_cast<bool>(r.customEase);
    });
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    WithLive(pool_, index_, generation_, [&](TweenPool&, TweenPool::Record& r) {
        if (!r.started) r.delayLeft = seconds > 0.0f ? seconds : 0.0f;
    });
    return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
    WithLive(pool_, index_, generation_, [&](TweenPool&, TweenPool::Record& r) { r.clock = clock; });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    WithLive(pool_, index_, generation_,
             [&](TweenPool&, TweenPool::Record& r) { r.onComplete = std::move(callback); });
    return *this;
}

Tween& Tween::SetLink(std::function<bool()> alive) {
    WithLive(pool_, index_, generation_, [&](TweenPool&, TweenPool::Record& r) {
        r.link = std::move(alive);
        r.hasLink = static_cast<bool>(r.link);
    });
    return *this;
}

Tween& Tween::SetLinkTo(std::shared_ptr<const LifeBlock> life) {
    if (!life) return SetLink([] { return false; });
    return SetLink([life = std::move(life)] { return life->alive; });
}

void Tween::Stop() {
    WithLive(pool_, index_, generation_, [&](TweenPool& pool, TweenPool::Record&) { pool.Stop(index_); });
}

bool Tween::IsActive() const {
    bool live = false;
    WithLive(pool_, index_, generation_, [&](TweenPool&, TweenPool::Record&) { live = true; });
    return live;
}

bool Tween::IsPlaying() const {
    bool playing = false;
    WithLive(pool_, index_, generation_,
             [&](TweenPool&, TweenPool::Record& r) { playing = r.state == TweenPool::State::Running; });
    return playing;
}

}  // namespace engine
