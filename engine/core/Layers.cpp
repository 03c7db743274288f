// Layer name tables.
#include "engine/core/Layers.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// Maps layer numbers to names and back over a table of 32 strings, where an empty string marks an
// unnamed layer. The static LayerMask calls forward to the table of whichever world is current at
// the time of the call.
const std::string kEmpty;
}  // namespace

LayerNames::LayerNames() { Reset(); }

int LayerNames::NameToLayer(std::string_view name) const {
    // Without this an empty name would match the first unnamed slot, layer 3 after Reset().
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
    if (layer < 0 || layer >= 32) return kEmpty;
    return names_[layer];
}

void LayerNames::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

uint32_t LayerNames::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (auto nm : names) {
        int l = NameToLayer(nm);
        // Water (4) and UI (5) give 16 | 32 = 48; the unsigned 1 lets layer 31 use the top bit.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void LayerNames::Reset() {
    for (std::string& n : names_) n.clear();
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

namespace {
const LayerNames& CurrentNames() { return World::Current().layers(); }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) { return CurrentNames().NameToLayer(name); }
const std::string& LayerMask::LayerToName(int layer) { return CurrentNames().LayerToName(layer); }
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return CurrentNames().GetMask(names);
}

}  // namespace engine
