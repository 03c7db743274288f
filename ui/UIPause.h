// UIPause: stops and restarts the game clock for a pause page (scene events call Pause / Resume).
// Real-time tweens and the UI keep running while paused. The time scale outlives scene loads, so
// a pause left on when its scene goes (replay from the pause page) is lifted on the way out.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class UIPause : public engine::Component {
public:
    bool Paused() const { return paused_; }
    void Pause();
    void Resume();

    static void Reflect(engine::TypeBuilder<UIPause>& t) {
        t.Method("Pause", &UIPause::Pause).Method("Resume", &UIPause::Resume);
    }

protected:
    void OnDestroy() override;

private:
    bool paused_ = false;
};

}  // namespace cuff
