// PropertyBlock: one renderer's overrides of its material's properties, by name (named floats and
// colours). Many renderers share a material; a block changes the look of its own renderer only.
// The names the mesh shader understands: "_Color" (or "color"), "_EmissionColor" ("emission") and the
// float "_Alpha" ("alpha"), which replaces the colour's alpha. Other names are kept but change nothing.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/MaterialParams.h"

namespace engine {

class PropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { Put(floats_, name, value); }
    void SetColor(std::string_view name, Color value) { Put(colors_, name, value); }
    // The value, or the fallback when the block does not hold the name.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    bool HasFloat(std::string_view name) const { return Find(floats_, name) != nullptr; }
    bool HasColor(std::string_view name) const { return Find(colors_, name) != nullptr; }
    bool isEmpty() const { return floats_.empty() && colors_.empty(); }
    void Clear() {
        floats_.clear();
        colors_.clear();
    }

    // The overrides in the form the renderer draws with.
    MaterialPropertyBlock ToDrawOverrides() const;

    bool operator==(const PropertyBlock&) const = default;

private:
    // A block holds a few names, and is copied out and back on every change (get, set, put back):
    // small vectors sorted by name copy into the space they already have, with no allocation.
    template <class V>
    using Entries = std::vector<std::pair<std::string, V>>;

    template <class V>
    static const V* Find(const Entries<V>& e, std::string_view name) {
        for (const auto& [key, value] : e)
            if (key == name) return &value;
        return nullptr;
    }
    template <class V>
    static void Put(Entries<V>& e, std::string_view name, V value) {
        auto it = std::lower_bound(
            e.begin(), e.end(), name,
            [](const std::pair<std::string, V>& p, std::string_view n) { return p.first < n; });
        if (it != e.end() && it->first == name)
            it->second = value;
        else
            e.emplace(it, std::string(name), value);
    }

    Entries<float> floats_;
    Entries<Color> colors_;
};

}  // namespace engine
