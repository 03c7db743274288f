// EventValue: text form for diagnostics.
#include "engine/services/EventValue.h"

#include <cstdio>

namespace engine {

// Picks the text by the type held, through one overload per alternative. Floats use %g, which
// keeps six significant digits and drops trailing zeros, so 3.0f prints as "3", just like the int
// 3.
std::string EventValue::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
            return buf;
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

}  // namespace engine
