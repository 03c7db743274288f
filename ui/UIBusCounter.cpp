// UIBusCounter: subscription while enabled, stored value on enabling.
#include "ui/UIBusCounter.h"

using namespace engine;

namespace cuff {

void UIBusCounter::OnEnable() {
    if (eventName.empty()) return;
    EventBus& bus = EventBus::Instance();
    Ref<UIBusCounter> self(this);
    subscription_ = bus.Subscribe(eventName, [self](const EventValue& v) {
        if (UIBusCounter* c = self.get()) c->Take(v);
    });
    if (auto stored = bus.Get(eventName)) Take(*stored);
}

void UIBusCounter::OnDisable() {
    if (subscription_) EventBus::Instance().Unsubscribe(subscription_);
    subscription_ = 0;
}

void UIBusCounter::Take(const EventValue& v) {
    const int* n = v.TryGet<int>();
    UICounter* c = counter.get();
    // Unchanged values rewrite nothing: a repeated Set is no pulse and no sound.
    if (n && c && *n != c->Count()) c->Count(*n);
}

void UIBusCounter::Reflect(TypeBuilder<UIBusCounter>& t) {
    t.Field("counter", &UIBusCounter::counter).Field("eventName", &UIBusCounter::eventName);
}

}  // namespace cuff
