// Light: a directional sun (shines along its object's forward axis, casts the shadow map) or a
// point light. The render system uses the first enabled directional light and up to four points.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/EnabledList.h"

namespace engine {

CUFF_ENUM(LightType, Directional, Point)

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    bool shadows = true;  // directional lights

    static void Reflect(TypeBuilder<Light>& t) {
        // In a data file "type" names the component itself, so the kind of light is "lightType".
        t.Field(CUFF_MEMBER(Light, type))
            .Field("lightType", &Light::type)
            .Field(CUFF_MEMBER(Light, color))
            .Field(CUFF_MEMBER(Light, intensity))
            .Field(CUFF_MEMBER(Light, range))
            .Field(CUFF_MEMBER(Light, shadows));
    }

protected:
    void OnEnable() override { EnabledList<Light>::Add(world(), this); }
    void OnDisable() override { EnabledList<Light>::Remove(world(), this); }
};

}  // namespace engine
