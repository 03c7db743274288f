// GamePause: the one place that sets the global time scale. The game stands still while the social
// SDK hides it or while anything holds a pause (a page that covers the game), and runs at normal
// speed otherwise, so showing the game again never resumes it under an open pause page, and closing
// one of two stacked pages never resumes it under the other.
//
// Both states are process-wide like the time scale they drive: the hidden state outlives scene
// loads (the SDK's window is hidden, whatever scene runs); holders release their hold when they go.
#pragma once

#include <vector>

namespace cuff {

class GamePause {
public:
    // The SDK hid (true) or showed (false) the game.
    static void Hidden(bool hidden);
    static bool Hidden() { return hidden_; }
    // Takes (on) or gives back (off) a pause held by `holder`; holding twice counts once.
    static void Hold(const void* holder, bool on);
    static bool Held(const void* holder);
    // Hidden or held by anyone.
    static bool Paused() { return hidden_ || !holders_.empty(); }
    // Nothing hidden, nothing held, time scale 1 (tests, a new run).
    static void Reset();

private:
    static void Apply();
    static inline bool hidden_ = false;
    static inline std::vector<const void*> holders_;
};

}  // namespace cuff
