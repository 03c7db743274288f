// Layer name table.
#include "engine/core/Layers.h"

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
const std::string kEmpty;
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return kEmpty;
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto nm : names) {
        int l = NameToLayer(nm);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void LayerMask::ResetNames() {
    auto& n = Names();
    for (int i = 0; i < 32; ++i) n[i].clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

}  // namespace engine
