// UIBusCounter: keeps a UICounter at the whole number last stored under a named event on the bus,
// so a counter can show something owned by code the UI does not link against. The level's
// prisoner counter listens to "prisoner_count", which the finale sets (an int) whenever its
// column of prisoners changes.
//
// While enabled it follows every Set of the event; on enabling it takes the value already stored,
// if any (a late listener misses nothing). Values that are not an int are ignored.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/services/EventBus.h"
#include "ui/UICounter.h"

namespace cuff {

class UIBusCounter : public engine::Component {
public:
    static inline const std::string kPrisonerCount = "prisoner_count";

    engine::Ref<UICounter> counter;
    std::string eventName = kPrisonerCount;

    static void Reflect(engine::TypeBuilder<UIBusCounter>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Take(const engine::EventValue& v);

    engine::EventBus::SubscriptionId subscription_ = 0;
};

}  // namespace cuff
