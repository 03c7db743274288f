// UIMoneyCounter: keeps a UICounter at the money of the saved player record, so each pickup pulses
// it up. The first frame shows the saved amount as it stands, without a pulse; after that only a
// change is written. Without a data service the counter is left alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "ui/UICounter.h"

namespace cuff {

class UIMoneyCounter : public engine::Component {
public:
    engine::Ref<UICounter> counter;  // the counter on this object when not set

    static void Reflect(engine::TypeBuilder<UIMoneyCounter>& t) {
        t.Field(CUFF_MEMBER(UIMoneyCounter, counter));
    }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace cuff
