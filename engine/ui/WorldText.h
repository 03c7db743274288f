// WorldText: a label in the 3D scene that always faces the camera (names over heads, floating
// scores). Drawn by the UISystem on the 2D layer, under every canvas, at the projection of the
// object's world position through the world camera handed to the UISystem; its size follows the
// distance. It is not hidden behind scene geometry.
#pragma once

#include <atomic>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/TextAnchorNames.h"

namespace engine {

class WorldText : public Component {
public:
    WorldText() { live_.fetch_add(1, std::memory_order_relaxed); }
    ~WorldText() override { live_.fetch_sub(1, std::memory_order_relaxed); }
    // Labels alive in any world. The UI looks for them each frame only while there are some: the
    // search walks every component of the world (1.5 ms a frame in the level, which has none).
    static int LiveCount() { return live_.load(std::memory_order_relaxed); }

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

private:
    static inline std::atomic<int> live_{0};  // scene loading may make components off the main thread
};

}  // namespace engine
