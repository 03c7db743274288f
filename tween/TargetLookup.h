// TargetLookup: how the members find the component they drive on their own object when they need
// it: kept once found, looked up again while the handle reads none (never added, or destroyed).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace cuff {

template <class T>
T* LookUp(const engine::Component& self, engine::Ref<T>& cached) {
    if (T* t = cached.get()) return t;
    cached = self.GetComponent<T>();
    return cached.get();
}

}  // namespace cuff
