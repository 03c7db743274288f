// SkyPreset: a named look of the sky and its light — the gradient, sun disc, clouds, ambient light,
// fog colour and the sun's colour and strength — applied to a scene's RenderSettings (and its sun)
// in one go, so a scene can switch between day, dusk and night without a file per look.
#pragma once

#include <span>
#include <string>

#include "engine/core/Color.h"

namespace engine {

class Light;
class RenderSettings;

struct SkyPreset {
    std::string name;
    Color top, horizon, bottom;
    Color ambient;
    Color fog;
    Color sunColor;
    float sunIntensity = 1;
    float sunSize = 0;  // degrees of the disc
    float clouds = 0;
    Color cloudColor = Color(1, 1, 1, 1);

    // The presets the engine ships, in cycling order: "Day", "Sunset", "Night", "Overcast".
    static std::span<const SkyPreset> BuiltIn();
    // The built-in preset of that exact name, or null.
    static const SkyPreset* Find(const std::string& name);

    // Writes the look into the settings; the sun light (when given) takes its colour and strength.
    // The settings' rotation, fog distances and shadows are left as they are.
    void ApplyTo(RenderSettings& settings, Light* sun = nullptr) const;
};

}  // namespace engine
