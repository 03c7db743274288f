// GamePause: hidden state and pause holds onto the time scale.
#include "game/GamePause.h"

#include <algorithm>

#include "engine/core/World.h"

namespace cuff {

void GamePause::Hidden(bool hidden) {
    hidden_ = hidden;
    Apply();
}

void GamePause::Hold(const void* holder, bool on) {
    auto it = std::find(holders_.begin(), holders_.end(), holder);
    // A holder is listed at most once, so two holds by the same page are undone by one release;
    // releasing an absent holder changes nothing.
    if (on && it == holders_.end()) holders_.push_back(holder);
    if (!on && it != holders_.end()) holders_.erase(it);
    Apply();
}

bool GamePause::Held(const void* holder) {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

void GamePause::Reset() {
    hidden_ = false;
    holders_.clear();
    Apply();
}

void GamePause::Apply() {
    // Without a current world only the scale is skipped; the hidden state and holds remain for the
    // next call.
    if (engine::World* w = engine::World::CurrentOrNull()) w->time().timeScale = Paused() ? 0.0f : 1.0f;
}

}  // namespace cuff
