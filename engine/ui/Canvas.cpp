// Canvas: scale factor from the screen and the reference resolution, screen <-> canvas points.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Turns the screen size and the scaler settings into one factor, screen pixels per canvas unit,
// which size() and both point conversions recompute on each call, so a resized window needs no
// notification. Enabling and disabling add the canvas to the world's UISystem and remove it.
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field(CUFF_MEMBER(Canvas, sortingOrder))
        .Field(CUFF_MEMBER(Canvas, uiScaleMode))
        .Field(CUFF_MEMBER(Canvas, constantScaleFactor))
        .Field(CUFF_MEMBER(Canvas, referenceResolution))
        .Field(CUFF_MEMBER(Canvas, screenMatchMode))
        .Field(CUFF_MEMBER(Canvas, matchWidthOrHeight));
}

void Canvas::OnEnable() { UISystem::Of(world()).AddCanvas(this); }

void Canvas::OnDisable() {
    // Only looks the system up, so disabling a canvas copes with a world that has none.
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->RemoveCanvas(this);
}

float Canvas::scaleFactor() const {
    // Callers divide by the result, so settings or screen sizes of zero or less fall back to 1.
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    // A 540 x 1920 screen with a 1080 x 1920 reference gives sx 0.5 and sy 1: Expand takes 0.5
    // (canvas 1080 x 3840), Shrink takes 1 (canvas 540 x 1920).
    if (screenMatchMode == CanvasScreenMatch::Expand) return std::min(sx, sy);
    if (screenMatchMode == CanvasScreenMatch::Shrink) return std::max(sx, sy);
    // Blending the logarithms keeps a 50/50 match fair to both axes (a plain average favours the larger).
    float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // With ratios 0.5 and 2 and t 0.5, the logs -1 and 1 blend to 0, a factor of 1; a plain
    // average would give 1.25.
    return std::exp2(logW + (logH - logW) * t);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    // Canvas points have their origin at the screen's centre.
    Vector2 centre{float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f};
    return (screen - centre) / scaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    Vector2 centre{float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f};
    return canvasPoint * scaleFactor() + centre;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas never counts itself.
    for (Transform* t = gameObject()->transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
