// Input: pointer state and per-frame edges.
#include "engine/render/Input.h"

namespace engine {

void Input::SetPointer(bool held, Vector2 position, bool pressed, bool released) {
    position_ = position;
    // Edges are only set here and stay set until Advance(), so a press and a release between two
    // frames leave both pending. Repeating the same held state adds no edge unless pressed or
    // released asks for one.
    if (held && !held_) pendingDown_ = true;
    if (!held && held_) pendingUp_ = true;
    if (pressed) pendingDown_ = true;
    if (released) pendingUp_ = true;
    held_ = held;
}

void Input::SetKey(Key k, bool held) {
    if (!Valid(k)) return;
    KeyState& s = keys_[Index(k)];
    if (held && !s.held) s.pendingDown = true;
    if (!held && s.held) s.pendingUp = true;
    s.held = held;
}

void Input::Advance() {
    // Overwriting down and up, then clearing the pending pair, limits an edge to one frame: a
    // second Advance() with no SetKey() between reads false for both.
    for (KeyState& s : keys_) {
        s.down = s.pendingDown;
        s.up = s.pendingUp;
        s.pendingDown = s.pendingUp = false;
    }
    delta_ = pendingDelta_;
    pendingDelta_ = {};
    down_ = pendingDown_ || (held_ && !heldAtLastFrame_);
    up_ = pendingUp_ || (!held_ && heldAtLastFrame_);
    pendingDown_ = pendingUp_ = false;
    heldAtLastFrame_ = held_;
}

void Input::Reset() {
    // held_ and heldAtLastFrame_ are cleared together, so the next Advance() reports no release.
    held_ = down_ = up_ = heldAtLastFrame_ = pendingDown_ = pendingUp_ = false;
    position_ = {};
    keys_ = {};
    delta_ = pendingDelta_ = {};
}

}  // namespace engine
