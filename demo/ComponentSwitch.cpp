#include "demo/ComponentSwitch.h"

#include "engine/core/Log.h"

using namespace engine;

namespace cuff {

// Looked up on first use, so a call that comes before this component's own Start (an onStart
// of an object made earlier) still finds its component.
Component* ComponentSwitch::Switched() {
    if (switched_ || searched_) return switched_.get();
    searched_ = true;
    GameObject* go = target ? target.get() : gameObject();
    const TypeInfo* want = TypeRegistry::Get().Find(component);
    if (want)
        for (auto& c : go->components())
            for (const TypeInfo* ti = TypeRegistry::Get().Of(*c); ti && !switched_; ti = ti->base)
                if (ti == want) switched_ = c.get();
    if (!switched_)
        Log::Warning("ComponentSwitch on '" + gameObject()->name() + "': no " + component + " on '" + go->name() +
                     "'");
    return switched_.get();
}

void ComponentSwitch::Start() { Switched(); }

void ComponentSwitch::Set(bool on) {
    if (Component* c = Switched()) c->enabled(on);
}

void ComponentSwitch::Toggle() {
    if (Component* c = Switched()) c->enabled(!c->enabled());
}

}  // namespace cuff
