/*
 * Update adds up its own clock and compares it with nextPlay_; a click or a due time goes through
 * Replay, which keeps at most one copy.
 */
#include "demo/EffectExhibit.h"

#include "demo/Stand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"

using namespace engine;

namespace cuff {

void EffectExhibit::Start() {
    nextPlay_ = firstPlayAt;
    LabelStand(transform(), label);
}

void EffectExhibit::Replay() {
    if (GameObject* old = current_.get()) world().Destroy(old);
    current_.reset();
    if (!effect) return;
    current_ = Instantiate(effect.get(), transform().position() + offset, Quaternion::Euler(rotation));
    ++plays_;
}

void EffectExhibit::Update() {
    clock_ += Time::deltaTime();
    bool due = nextPlay_ >= 0 && clock_ >= nextPlay_;
    if (PointerDownOn(transform()) || due) {
        Replay();
        // A click also restarts the wait: at clock 12 with replayEvery 5, the next play is at 17.
        // The value -1 turns timed plays off.
        nextPlay_ = replayEvery > 0 ? clock_ + replayEvery : -1;
    }
}

}  // namespace cuff
