// ComponentSwitch: turns one component of a target object on and off from scene events — the
// first component there whose registered type (or a base of it) is named `component`. A name that
// matches nothing is one warning naming both objects (at Start at the latest), and the calls do
// nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/io/Reflection.h"

namespace cuff {

class ComponentSwitch : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // none: this object
    std::string component;                   // a registered type name, e.g. "Player"

    // The component switched, or none.
    engine::Component* Switched();
    void Enable() { Set(true); }
    void Disable() { Set(false); }
    void Toggle();

    static void Reflect(engine::TypeBuilder<ComponentSwitch>& t) {
        t.Field(CUFF_MEMBER(ComponentSwitch, target))
            .Field(CUFF_MEMBER(ComponentSwitch, component))
            .Method(CUFF_MEMBER(ComponentSwitch, Enable))
            .Method(CUFF_MEMBER(ComponentSwitch, Disable))
            .Method(CUFF_MEMBER(ComponentSwitch, Toggle));
    }

protected:
    void Start() override;

private:
    void Set(bool on);
    engine::Ref<engine::Component> switched_;
    bool searched_ = false;
};

}  // namespace cuff
