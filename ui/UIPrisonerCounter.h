// UIPrisonerCounter: keeps a UICounter at the crowd's prisoners: those trailing it (the finale's
// column) and those already caged, so every catch pulses it up, every loss to an explosive pulses
// it down, and the finale moving them into the cages leaves it standing at the caged count the
// success page shows. Checked once per frame; with no finale controller the counter is left alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "ui/UICounter.h"

namespace cuff {

class UIPrisonerCounter : public engine::Component {
public:
    engine::Ref<UICounter> counter;  // the counter on this object when not set

    // Prisoners in the finale's column whose objects still exist, plus the caged ones; -1 without a
    // finale controller.
    static int Prisoners();

    static void Reflect(engine::TypeBuilder<UIPrisonerCounter>& t) {
        t.Field(CUFF_MEMBER(UIPrisonerCounter, counter));
    }

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh(bool always);
};

}  // namespace cuff
