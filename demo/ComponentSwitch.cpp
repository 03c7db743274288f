#include "demo/ComponentSwitch.h"

#include "engine/core/Log.h"

using namespace engine;

namespace cuff {

void ComponentSwitch::Start() {
    GameObject* go = target ? target.get() : gameObject();
    const TypeInfo* want = TypeRegistry::Get().Find(component);
    if (want)
        for (auto& c : go->components())
            for (const TypeInfo* ti = TypeRegistry::Get().Of(*c); ti && !switched_; ti = ti->base)
                if (ti == want) switched_ = c.get();
    if (!switched_)
        Log::Warning("ComponentSwitch on '" + gameObject()->name() + "': no " + component + " on '" + go->name() +
                     "'");
}

void ComponentSwitch::Set(bool on) {
    if (Component* c = switched_.get()) c->enabled(on);
}

void ComponentSwitch::Toggle() {
    if (Component* c = switched_.get()) c->enabled(!c->enabled());
}

}  // namespace cuff
