// RenderSettings: the scene-wide look — ambient light, distance fog and the sky gradient behind
// everything. One per scene (the first enabled one counts); without one the defaults below apply.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/EnabledList.h"

namespace engine {

class RenderSettings : public Component {
public:
    Color ambientLight = Color(0.45f, 0.47f, 0.55f, 1.0f);
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor = Color(0.75f, 0.85f, 0.95f, 1.0f);
    float fogStartDistance = 40.0f;
    float fogEndDistance = 160.0f;
    Color skyTopColor = Color(0.30f, 0.55f, 0.90f, 1.0f);
    Color skyHorizonColor = Color(0.80f, 0.90f, 1.00f, 1.0f);
    Color skyBottomColor = Color(0.55f, 0.60f, 0.65f, 1.0f);
    float skySunSize = 0;  // degrees of the sun disc (towards the scene's sun light); 0 = none
    Color skySunColor = Color(1.0f, 0.95f, 0.8f, 1.0f);
    float skyClouds = 0;  // share of the sky under cloud, 0..1
    Color skyCloudColor = Color(1, 1, 1, 1);
    float skyRotation = 0;         // degrees about +y of the cloud layer
    float shadowStrength = 0.6f;   // 0 = no darkening in shade, 1 = ambient only
    float shadowDistance = 40.0f;  // metres in front of the camera the sun's shadow map covers

    static void Reflect(TypeBuilder<RenderSettings>& t) {
        t.Field(CUFF_MEMBER(RenderSettings, ambientLight))
            .Field(CUFF_MEMBER(RenderSettings, ambientIntensity))
            .Field(CUFF_MEMBER(RenderSettings, fog))
            .Field(CUFF_MEMBER(RenderSettings, fogColor))
            .Field(CUFF_MEMBER(RenderSettings, fogStartDistance))
            .Field(CUFF_MEMBER(RenderSettings, fogEndDistance))
            .Field(CUFF_MEMBER(RenderSettings, skyTopColor))
            .Field(CUFF_MEMBER(RenderSettings, skyHorizonColor))
            .Field(CUFF_MEMBER(RenderSettings, skyBottomColor))
            .Field(CUFF_MEMBER(RenderSettings, skySunSize))
            .Field(CUFF_MEMBER(RenderSettings, skySunColor))
            .Field(CUFF_MEMBER(RenderSettings, skyClouds))
            .Field(CUFF_MEMBER(RenderSettings, skyCloudColor))
            .Field(CUFF_MEMBER(RenderSettings, skyRotation))
            .Field(CUFF_MEMBER(RenderSettings, shadowStrength))
            .Field(CUFF_MEMBER(RenderSettings, shadowDistance));
    }

protected:
    void OnEnable() override { EnabledList<RenderSettings>::Add(world(), this); }
    void OnDisable() override { EnabledList<RenderSettings>::Remove(world(), this); }
};

}  // namespace engine
