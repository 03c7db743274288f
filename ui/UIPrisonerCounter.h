// UIPrisonerCounter: keeps a UICounter at the number of prisoners trailing the crowd (the finale's
// column), so every catch pulses it up and every loss to an explosive pulses it down. Checked once
// per frame; with no finale controller in the scene the counter is left alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "ui/UICounter.h"

namespace cuff {

class UIPrisonerCounter : public engine::Component {
public:
    engine::Ref<UICounter> counter;  // the counter on this object when not set

    // Prisoners in the finale's column whose objects still exist; -1 without a finale controller.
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
