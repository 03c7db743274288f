// TargetLookup: how the members find the component they drive on their own object when they need
// it: kept once found, looked up again while none is held (never added, or destroyed since).
//
// A lookup that found nothing is not repeated while nothing has been added to the object since:
// components are only ever appended, so while the object's last component is still the one seen at
// the miss, the answer would be the same. That keeps a member without its target (a 3D object
// under TweenPosition, which would take a UI rectangle) from searching its object at every write.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace cuff {

template <class T>
class TargetLookup {
public:
    T* Get(const engine::Component& self) {
        if (T* t = found_.get()) return t;
        const auto& all = self.gameObject()->components();
        engine::Component* last = all.empty() ? nullptr : all.back().get();
        if (last && missedAt_.get() == last) return nullptr;
        found_ = self.GetComponent<T>();
        if (T* t = found_.get()) return t;
        missedAt_ = last;
        return nullptr;
    }

private:
    engine::Ref<T> found_;
    engine::Ref<engine::Component> missedAt_;  // the object's last component at the last miss
};

}  // namespace cuff
