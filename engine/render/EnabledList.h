// EnabledList<T>: the current world's enabled components of one type, in the order they were
// enabled, so the render system finds its lights and settings without scanning every component.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

template <class T>
class EnabledList final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Registry;
    static void Add(T* c) {
        auto& v = Get(true)->items_;
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    static void Remove(T* c) {
        if (auto* l = Get(false)) std::erase(l->items_, c);
    }
    static const std::vector<T*>& Items() {
        static const std::vector<T*> none;
        auto* l = Get(false);
        return l ? l->items_ : none;
    }

private:
    static EnabledList* Get(bool create) {
        World* w = World::CurrentOrNull();
        if (!w) return nullptr;
        if (auto* l = w->GetSystem<EnabledList>()) return l;
        return create ? w->AddSystem(std::make_unique<EnabledList>()) : nullptr;
    }
    std::vector<T*> items_;
};

}  // namespace engine
