// LightingParams: the scene's light rig for lit materials — one directional light, ambient, a few
// point lights and optional distance fog.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

struct DirectionalLightParams {
    Vector3 direction{0.3f, -1.0f, 0.6f};  // the way the light travels (a light's forward axis)
    Color color = Color::white();
    float intensity = 1.0f;
};

struct PointLightParams {
    Vector3 position;
    Color color = Color::white();
    float range = 5.0f;  // falls to zero here
    float intensity = 1.0f;
};

struct FogParams {
    bool enabled = false;
    Color color = Color(0.7f, 0.8f, 0.9f, 1.0f);
    float start = 30.0f;  // metres from the camera
    float end = 120.0f;
};

// The sun's shadow map covers the camera's view from its near plane out to distance metres.
struct ShadowParams {
    bool enabled = false;
    float strength = 0.6f;  // 0 = no darkening in shade, 1 = ambient only
    float distance = 40.0f;
    int resolution = 1024;  // texels per side
    bool soft = true;       // 4 filtered taps per lookup (a 3x3 texel tent); false: one (2x2 box)
};

// Gradient behind everything for cameras that clear to the sky: by the height of the view direction.
// Optionally a sun disc towards the sun and a layer of clouds turned about +y by rotation; both are
// off by default, so a plain gradient stays a plain gradient.
struct SkyParams {
    Color top = Color(0.30f, 0.55f, 0.90f, 1.0f);
    Color horizon = Color(0.80f, 0.90f, 1.00f, 1.0f);
    Color bottom = Color(0.55f, 0.60f, 0.65f, 1.0f);
    Vector3 sunDirection{0, 1, 0};  // towards the sun (the sun light's travel, reversed)
    float sunSize = 0;              // angular radius of the disc, degrees; 0 = no disc
    Color sunColor = Color(1.0f, 0.95f, 0.8f, 1.0f);
    float clouds = 0;  // share of the sky under cloud, 0..1
    Color cloudColor = Color(1, 1, 1, 1);
    float rotation = 0;  // degrees about +y of the cloud layer
};

struct LightingParams {
    static constexpr int kMaxPointLights = 4;  // extra lights are ignored (nearest are not chosen)

    DirectionalLightParams sun;
    Color ambient = Color(0.35f, 0.35f, 0.40f, 1.0f);
    std::vector<PointLightParams> pointLights;
    float specular = 0.2f;  // strength of the sun's highlight
    float shininess = 32.0f;
    FogParams fog;
    ShadowParams shadows;
    SkyParams sky;
};

}  // namespace engine
