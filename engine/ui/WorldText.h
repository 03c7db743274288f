// WorldText: a label in the 3D scene that always faces the camera (names over heads, floating
// scores). Drawn by the UISystem on the 2D layer, under every canvas, at the projection of the
// object's world position through the world camera handed to the UISystem; its size follows the
// distance. It is not hidden behind scene geometry.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"
#include "engine/render/EnabledList.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/TextAnchorNames.h"

namespace engine {

class WorldText : public Component {
public:
    // Listed while enabled, so the UI draws a world's labels without walking every component each
    // frame (1.5 ms a frame in the level, which has none).
    void OnEnable() override { EnabledList<WorldText>::Add(world(), this); }
    void OnDisable() override { EnabledList<WorldText>::Remove(world(), this); }

    std::string text;
    float fontSize = 1;  // em size in world units
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;

    // Where the label lands on a screen of screenSize pixels, and its em size there. False when the
    // point is behind the camera (nothing is drawn then).
    bool Project(const Matrix4x4& view, const Matrix4x4& projection, Vector2 screenSize, Vector2& pixel,
                 float& pixelSize) const;

    static void Reflect(TypeBuilder<WorldText>& t) {
        t.Field(CUFF_MEMBER(WorldText, text))
            .Field(CUFF_MEMBER(WorldText, fontSize))
            .Field(CUFF_MEMBER(WorldText, color))
            .Field(CUFF_MEMBER(WorldText, alignment));
    }
};

}  // namespace engine
