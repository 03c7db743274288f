// PropertyBlock: one renderer's overrides of its material's properties, by name (named floats and
// colours). Many renderers share a material; a block changes the look of its own renderer only.
// The names the mesh shader understands: "_Color" (or "color"), "_EmissionColor" ("emission") and the
// float "_Alpha" ("alpha"), which replaces the colour's alpha. Other names are kept but change nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/MaterialParams.h"

namespace engine {

class PropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    // The value, or the fallback when the block does not hold the name.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    bool isEmpty() const { return floats_.empty() && colors_.empty(); }
    void Clear() {
        floats_.clear();
        colors_.clear();
    }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    // The overrides in the form the renderer draws with.
    MaterialPropertyBlock ToDrawOverrides() const;

    bool operator==(const PropertyBlock&) const = default;

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
