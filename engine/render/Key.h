// Key: the keyboard keys the engine reports, from the window or set directly by tests and bots.
#pragma once

namespace engine {

enum class Key { Left, Right, Up, Down, Escape, Space, Return, F11, W, A, S, D, Tab, K, LeftShift, Count };

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

}  // namespace engine
