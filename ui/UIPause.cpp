// UIPause: the game clock's pause switch.
#include "ui/UIPause.h"

#include "engine/core/World.h"

using namespace engine;

namespace cuff {

void UIPause::Pause() {
    paused_ = true;
    world().time().timeScale = 0;
}

void UIPause::Resume() {
    paused_ = false;
    world().time().timeScale = 1;
}

void UIPause::OnDestroy() {
    if (paused_) Resume();
}

}  // namespace cuff
