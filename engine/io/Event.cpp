// Event dispatch through the reflection method tables.
#include "engine/io/Event.h"

#include "engine/core/Log.h"

namespace engine {

void Event::Invoke() const {
    // Copy first: a handler may add listeners or calls while we run.
    std::vector<BoundCall> calls = calls_;
    for (const BoundCall& c : calls) {
        Object* target = c.target.get();
        if (!target) continue;
        const TypeInfo* info = TypeRegistry::Get().Of(*target);
        const MethodInfo* m = info ? info->FindMethod(c.method) : nullptr;
        if (!m) {
            Log::Error("event call " + c.method + " has no such method on '" + target->name() + "'");
            continue;
        }
        m->call(target, c.arg);
    }
    auto listeners = listeners_;
    for (auto& fn : listeners)
        if (fn) fn();
}

}  // namespace engine
