// PostProcessVolume: the world's enabled volumes and the choice of the one that counts.
#include "engine/render/PostProcessVolume.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Each world keeps its own list of enabled volumes, and a lookup scans it for the one that wins,
// whose profile and weight become the settings of the final pass. The list is created when the
// first volume is enabled; lookups and disabling never create it, so a world without volumes
// simply yields none.
struct VolumeList final : WorldSystem {
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    std::vector<PostProcessVolume*> items;  // in enable order
};

VolumeList* List(World& w, bool create) {
    if (auto* l = w.GetSystem<VolumeList>()) return l;
    return create ? w.AddSystem(std::make_unique<VolumeList>()) : nullptr;
}

}  // namespace

void PostProcessVolume::OnEnable() {
    auto& items = List(world(), true)->items;
    // Removing any earlier entry first keeps the volume listed once and moves it to the end, where
    // it wins ties.
    std::erase(items, this);
    items.push_back(this);
}

void PostProcessVolume::OnDisable() {
    if (auto* l = List(world(), false)) std::erase(l->items, this);
}

PostProcessVolume* PostProcessVolume::Live() {
    World* w = World::CurrentOrNull();
    return w ? Live(*w) : nullptr;
}

PostProcessVolume* PostProcessVolume::Live(World& world) {
    VolumeList* l = List(world, false);
    if (!l) return nullptr;
    PostProcessVolume* best = nullptr;
    // Because >= lets a later entry replace an equal one, priorities 1, 5, 5 pick the third.
    for (PostProcessVolume* v : l->items)
        if (!best || v->priority >= best->priority) best = v;
    return best;
}

PostProcessParams PostProcessVolume::CurrentParams() {
    World* w = World::CurrentOrNull();
    return CurrentParams(w ? Live(*w) : nullptr);
}

PostProcessParams PostProcessVolume::CurrentParams(World& world) { return CurrentParams(Live(world)); }

PostProcessParams PostProcessVolume::CurrentParams(PostProcessVolume* v) {
    PostProcessProfile* p = v ? v->profile.get() : nullptr;
    // A winning volume without a profile also ends here; a lower-priority volume does not step in.
    if (!p) {
        PostProcessParams off;
        off.enabled = false;
        off.antiAliasing = PostProcessParams::ForQuality(QualitySettings::GetQualityLevel()).antiAliasing;
        return off;
    }
    return p->ToParams(Mathf::Clamp01(v->weight));
}

}  // namespace engine
