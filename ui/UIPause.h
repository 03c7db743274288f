// UIPause: the pause a page that covers the game holds while it is open (scene events call Pause
// when the page comes in and Resume on the way out). Each page holds its own pause (GamePause), so
// the options page opened from the pause page and closed again leaves the game paused, and showing
// a hidden game again does not resume it under an open page. Real-time tweens and the UI keep
// running while paused. A hold is given back when its page is switched off or its scene goes
// (replay from the pause page), so no later scene starts frozen.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

class UIPause : public engine::Component {
public:
    bool Paused() const;
    void Pause();
    void Resume();

    static void Reflect(engine::TypeBuilder<UIPause>& t) {
        t.Method(CUFF_MEMBER(UIPause, Pause)).Method(CUFF_MEMBER(UIPause, Resume));
    }

protected:
    void OnDisable() override { Resume(); }
    void OnDestroy() override { Resume(); }
};

}  // namespace cuff
