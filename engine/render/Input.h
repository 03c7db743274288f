// Input: the one primary pointer the game reads (left mouse button or a touch): held state, screen
// position in pixels (bottom-left origin) and this frame's press/release edges. The app feeds it
// from the window; the autoplay bot and tests set it directly. Edges belong to a frame: whatever
// was set since the previous frame becomes the edges of the next one when Advance() runs.
#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Input {
public:
    static bool pointerHeld() { return held_; }
    static Vector2 pointerPosition() { return position_; }
    static bool pointerDown() { return down_; }  // pressed this frame
    static bool pointerUp() { return up_; }      // released this frame

    // Mouse-style names for button 0 (other buttons read as never pressed).
    static bool GetMouseButton(int button) { return button == 0 && held_; }
    static bool GetMouseButtonDown(int button) { return button == 0 && down_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && up_; }
    static Vector3 mousePosition() { return {position_.x, position_.y, 0}; }

    // The pointer's state now. A press and release between two frames (a quick tap) can be reported
    // with press/release so both edges still show although the held state did not change.
    static void SetPointer(bool held, Vector2 position, bool pressed = false, bool released = false);
    static void SetPointer(bool held) { SetPointer(held, position_); }
    // Start of a frame: turns the changes since the last frame into this frame's edges.
    static void Advance();
    // Back to released, at the origin, no edges (tests, new runs).
    static void Reset();

private:
    static inline bool held_ = false;
    static inline bool down_ = false, up_ = false;
    static inline Vector2 position_{};
    static inline bool heldAtLastFrame_ = false;
    static inline bool pendingDown_ = false, pendingUp_ = false;
};

}  // namespace engine
