// Named layers (0..31) and layer masks. Every world has its own names (World::layers()): the
// built-in ones, which game data expects of a game engine, plus those its scenes name.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    LayerNames();  // the built-in names only
    // -1 when no layer has that name (the lowest layer when several have it).
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or one outside 0..31.
    const std::string& LayerToName(int layer) const;
    // Ignored outside 0..31.
    void SetName(int layer, std::string name);
    // Names that no layer has add nothing.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    // Back to the built-in names only.
    void Reset();

private:
    std::array<std::string, 32> names_;
};

// The current world's layer names, for game code; engine code asks its own world's layers().
class LayerMask {
public:
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
};

}  // namespace engine
