// Event dispatch through the reflection method tables.
#include "engine/io/Event.h"

#include "engine/core/Log.h"

namespace engine {

void EventCalls::InvokeCalls(Object* argument) const {
    // Copy first: a handler may add calls while we run.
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
        if (c.passArgument) {
            CallArg a = c.arg;
            a.object = argument;
            m->call(target, a);
        } else {
            m->call(target, c.arg);
        }
    }
}

void Event::Invoke() const {
    InvokeCalls(nullptr);
    auto listeners = listeners_;
    for (auto& fn : listeners)
        if (fn) fn();
}

}  // namespace engine
