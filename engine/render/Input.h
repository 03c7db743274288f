// Input: the one primary pointer the game reads (left mouse button or a touch): held state, screen
// position in pixels (bottom-left origin) and this frame's press/release edges; the keyboard's held
// keys with their edges; and the pointer's relative motion over the frame. The app feeds it from
// the window; the autoplay bot and tests set it directly. Edges belong to a frame: whatever was set
// since the previous frame becomes the edges (and the motion) of the next one when Advance() runs.
#pragma once

#include <array>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Key.h"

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

    static bool GetKey(Key k) { return Valid(k) && keys_[Index(k)].held; }
    static bool GetKeyDown(Key k) { return Valid(k) && keys_[Index(k)].down; }  // pressed this frame
    static bool GetKeyUp(Key k) { return Valid(k) && keys_[Index(k)].up; }      // released this frame
    // How far the pointer moved during the last frame, pixels, +y up (with or without a button).
    static Vector2 pointerDelta() { return delta_; }

    // A key went down or up now; like the pointer, a press and release between two frames shows
    // both edges.
    static void SetKey(Key k, bool held);
    // Relative pointer motion since the last frame (added up until Advance()).
    static void AddPointerMotion(Vector2 d) { pendingDelta_ += d; }

    // The pointer's state now. A press and release between two frames (a quick tap) can be reported
    // with press/release so both edges still show although the held state did not change.
    static void SetPointer(bool held, Vector2 position, bool pressed = false, bool released = false);
    static void SetPointer(bool held) { SetPointer(held, position_); }
    // Start of a frame: turns the changes since the last frame into this frame's edges.
    static void Advance();
    // Back to released, at the origin, no edges (tests, new runs).
    static void Reset();

private:
    struct KeyState {
        bool held, down, up, pendingDown, pendingUp;  // zeroed by the table's {}
    };
    static constexpr bool Valid(Key k) { return Index(k) >= 0 && Index(k) < kKeyCount; }
    static constexpr int Index(Key k) { return static_cast<int>(k); }

    static inline std::array<KeyState, kKeyCount> keys_{};
    static inline Vector2 delta_{}, pendingDelta_{};
    static inline bool held_ = false;
    static inline bool down_ = false, up_ = false;
    static inline Vector2 position_{};
    static inline bool heldAtLastFrame_ = false;
    static inline bool pendingDown_ = false, pendingUp_ = false;
};

}  // namespace engine
