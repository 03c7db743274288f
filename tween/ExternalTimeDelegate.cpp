// ExternalTimeDelegate: the table of duration methods and the lookup of a binding's method on the
// target's components (most derived registered type first, then its bases).
#include "tween/ExternalTimeDelegate.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace cuff {

namespace {

using Method = std::function<float(engine::Object*)>;

std::map<std::pair<std::type_index, std::string>, Method>& Table() {
    static std::map<std::pair<std::type_index, std::string>, Method> table;
    return table;
}

}  // namespace

void ExternalTimeDelegate::Add(std::type_index type, std::string name, Method fn) {
    Table()[{type, std::move(name)}] = std::move(fn);
}

std::optional<float> ExternalTimeDelegate::Invoke() const {
    if (!IsBound()) return std::nullopt;
    engine::GameObject* go = target.get();
    if (!go) return std::nullopt;
    const auto& table = Table();
    for (const auto& c : go->components()) {
        if (!c->IsAlive()) continue;
        for (const engine::TypeInfo* ti = engine::TypeRegistry::Get().Of(*c); ti; ti = ti->base) {
            if (!component.empty() && ti->name != component) continue;
            auto it = table.find({ti->type, method});
            if (it != table.end()) return it->second(c.get());
        }
    }
    if (!reported_) {
        reported_ = true;
        engine::Log::Error("duration provider on '" + go->name() + "': no duration method '" + method + "'" +
                           (component.empty() ? std::string() : " on " + component));
    }
    return std::nullopt;
}

}  // namespace cuff
