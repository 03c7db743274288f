// OriginValue: a member's origin, the target's value at the first write that needs it, recorded once
// and never refreshed; and the rule that relates a written value to it.
#pragma once

namespace cuff {

struct OriginValue {
    float value = 0;
    bool set = false;

    // The origin; `current` becomes it the first time.
    float Of(float current) {
        if (!set) {
            value = current;
            set = true;
        }
        return value;
    }

    // relative: origin + v (it wins over multiplier); multiplier: origin * v; neither: v. `current`
    // is read only when the origin is still to be recorded.
    template <class ReadCurrent>
    float Apply(float v, bool relative, bool multiplier, ReadCurrent current) {
        if (relative) return Of(current()) + v;
        if (multiplier) return Of(current()) * v;
        return v;
    }
};

}  // namespace cuff
