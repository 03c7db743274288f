// UIPrisonerCounter: the finale's column size onto the counter.
#include "ui/UIPrisonerCounter.h"

#include "track/ArrestAndRopeCon.h"

using namespace engine;

namespace cuff {

int UIPrisonerCounter::Prisoners() {
    ArrestAndRopeCon* finale = ArrestAndRopeCon::instance.get();
    if (!finale) return -1;
    int n = finale->caged;
    for (const Ref<Transform>& prisoner : finale->enemies)
        if (prisoner) ++n;
    return n;
}

void UIPrisonerCounter::Start() {
    if (!counter) counter = GetComponent<UICounter>();
    Refresh(true);
}

void UIPrisonerCounter::Update() { Refresh(false); }

void UIPrisonerCounter::Refresh(bool always) {
    UICounter* c = counter.get();
    int n = Prisoners();
    if (!c || n < 0) return;
    // Only a change is written, so the pulse and the sound mark a catch or a loss, not a frame.
    // The first write shows the label even when the count has not moved.
    if (always || n != c->Count()) c->Count(n);
}

}  // namespace cuff
