// EnabledList<T>: a world's enabled components of one type, in the order they were enabled, so
// the render system finds its lights and settings without scanning every component.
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
    static void Add(World& w, T* c) {
        auto& v = Get(w, true)->items_;
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    static void Remove(World& w, T* c) {
        if (auto* l = Get(w, false)) std::erase(l->items_, c);
    }
    static const std::vector<T*>& Items(World& w) {
        static const std::vector<T*> none;
        auto* l = Get(w, false);
        return l ? l->items_ : none;
    }

private:
    static EnabledList* Get(World& w, bool create) {
        if (auto* l = w.GetSystem<EnabledList>()) return l;
        return create ? w.AddSystem(std::make_unique<EnabledList>()) : nullptr;
    }
    std::vector<T*> items_;
};

}  // namespace engine
