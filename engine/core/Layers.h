// Named layers (0..31) and layer masks. Scenes may name the user layers; the built-in names match
// what game data expects of a game engine.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Back to the built-in names only.
    static void ResetNames();
    static bool Contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
};

}  // namespace engine
