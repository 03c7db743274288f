// TweenService: the public face of the pool; handles keep only a weak reference to it.
#include "engine/tweening/TweenService.h"

#include "engine/tweening/TweenPool.h"

namespace engine {

// Passes each call on to one TweenPool held by shared pointer. Starting a transition or a sequence
// first adds a record to the pool, then builds the handle from the pool, the slot's index and that
// slot's generation.
TweenService::TweenService() : pool_(std::make_shared<TweenPool>()) {}
TweenService::~TweenService() = default;

Tween TweenService::Start(std::unique_ptr<TweenTrack> track, float duration) {
    const uint32_t index = pool_->AddTrack(std::move(track), duration);
    // The index alone would not be enough: slots are reused, and the generation is what lets
    // TweenPool::Names tell this record from a later one in the same slot.
    return Tween(pool_, index, pool_->generationOf(index));
}

Tween TweenService::StartFloat(std::function<float()> getter, std::function<void(const float&)> setter,
                               float end, float duration) {
    const uint32_t index = pool_->AddFloat(std::move(getter), std::move(setter), end, duration);
    return Tween(pool_, index, pool_->generationOf(index));
}

Sequence TweenService::NewSequence() {
    const uint32_t index = pool_->AddSequence();
    return Sequence(pool_, index, pool_->generationOf(index));
}

void TweenService::Update(float scaledDt, float realDt) { pool_->Update(scaledDt, realDt); }
void TweenService::StopAll() { pool_->StopAll(); }
int TweenService::Count() const { return pool_->count(); }
Ease TweenService::DefaultEase() const { return pool_->defaultEase; }
void TweenService::DefaultEase(Ease ease) { pool_->defaultEase = ease; }

}  // namespace engine
