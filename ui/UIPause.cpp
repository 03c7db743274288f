// UIPause: a page's hold on the game pause.
#include "ui/UIPause.h"

#include "game/GamePause.h"

namespace cuff {

bool UIPause::Paused() const { return GamePause::Held(this); }

void UIPause::Pause() { GamePause::Hold(this, true); }

void UIPause::Resume() { GamePause::Hold(this, false); }

}  // namespace cuff
