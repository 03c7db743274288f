// Built-in sky looks.
#include "engine/render/SkyPreset.h"

#include <array>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
// Holds the table of ready-made sky looks and copies a chosen one into a scene. Find hands out a
// pointer into this constant table, and ApplyTo then writes that entry over the settings. Each row
// is filled by position, so its values must follow the order in which SkyPreset declares its
// fields.
const std::array<SkyPreset, 4> kPresets{{
    {"Day", Color(0.25f, 0.52f, 0.92f), Color(0.78f, 0.89f, 1.0f), Color(0.55f, 0.6f, 0.65f),
     Color(0.45f, 0.47f, 0.55f), Color(0.75f, 0.85f, 0.95f), Color(1.0f, 0.97f, 0.9f), 1.0f, 1.6f, 0.35f,
     Color(1, 1, 1)},
    {"Sunset", Color(0.22f, 0.25f, 0.55f), Color(1.0f, 0.55f, 0.3f), Color(0.35f, 0.25f, 0.3f),
     Color(0.5f, 0.38f, 0.4f), Color(0.85f, 0.55f, 0.45f), Color(1.0f, 0.6f, 0.35f), 0.8f, 2.4f, 0.3f,
     Color(1.0f, 0.72f, 0.6f)},
    {"Night", Color(0.01f, 0.02f, 0.08f), Color(0.08f, 0.12f, 0.25f), Color(0.03f, 0.03f, 0.05f),
     Color(0.12f, 0.14f, 0.25f), Color(0.06f, 0.08f, 0.15f), Color(0.6f, 0.7f, 1.0f), 0.25f, 1.2f, 0.15f,
     Color(0.25f, 0.28f, 0.38f)},
    {"Overcast", Color(0.55f, 0.58f, 0.62f), Color(0.78f, 0.8f, 0.82f), Color(0.5f, 0.5f, 0.52f),
     Color(0.6f, 0.6f, 0.63f), Color(0.75f, 0.77f, 0.8f), Color(0.85f, 0.85f, 0.88f), 0.45f, 0.0f, 0.85f,
     Color(0.9f, 0.9f, 0.92f)},
}};
}  // namespace

std::span<const SkyPreset> SkyPreset::BuiltIn() { return kPresets; }

// Linear, case-sensitive search: "night" does not match "Night" and gives null, so check the
// result before calling ApplyTo.
const SkyPreset* SkyPreset::Find(const std::string& name) {
    for (const SkyPreset& p : kPresets)
        if (p.name == name) return &p;
    return nullptr;
}

void SkyPreset::ApplyTo(RenderSettings& s, Light* sun) const {
    s.skyTopColor = top;
    s.skyHorizonColor = horizon;
    s.skyBottomColor = bottom;
    s.ambientLight = ambient;
    s.fogColor = fog;
    s.skySunSize = sunSize;
    s.skySunColor = sunColor;
    s.skyClouds = clouds;
    s.skyCloudColor = cloudColor;
    // Without a light only the settings change. With one, it gets the same sunColor as the sky's
    // sun, so the two agree.
    if (sun) {
        sun->color = sunColor;
        sun->intensity = sunIntensity;
    }
}

}  // namespace engine
