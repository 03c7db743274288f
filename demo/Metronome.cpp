#include "demo/Metronome.h"

#include <algorithm>

#include "demo/Stand.h"
#include "engine/core/Time.h"

using namespace engine;

namespace cuff {

void Metronome::Start() {
    LabelStand(transform(), label);
    nextAt_ = firstStepAt;
    onStart.Invoke();
}

void Metronome::Step() {
    if (steps.empty()) return;
    const Event& step = steps[static_cast<size_t>(beats_) % steps.size()];
    ++beats_;
    step.Invoke();
}

void Metronome::Update() {
    clock_ += Time::deltaTime();
    if (PointerDownOn(transform())) {
        Step();
        nextAt_ = clock_ + interval;
    } else if (clock_ >= nextAt_) {
        Step();
        // At most one beat a frame, however long the frame; without an interval, one beat only.
        nextAt_ = interval > 0 ? std::max(nextAt_ + interval, clock_) : 1e30f;
    }
}

}  // namespace cuff
