// Canvas: the root of a UI tree drawn over the screen (no camera), with its scaler. With
// ScaleWithScreenSize the canvas is laid out in reference pixels (default 1080 x 1920) and scaled
// to the screen, matching its width (matchWidthOrHeight 0), its height (1) or a blend in between,
// so the layout reads the same at any window size. Expand instead scales so that the whole
// reference area fits on any screen shape (the canvas grows along the other axis), Shrink so that
// it covers the screen. The canvas object needs a RectTransform; its
// rect is the whole canvas, centred on the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"

namespace engine {

CUFF_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)
CUFF_ENUM(CanvasScreenMatch, MatchWidthOrHeight, Expand, Shrink)

class Canvas : public Component {
public:
    // Canvases draw in ascending order (equal orders in creation order); the highest is hit first.
    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float constantScaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
    Vector2 referenceResolution{1080, 1920};
    CanvasScreenMatch screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = width, 1 = height (blended on a log scale)

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Canvas size in canvas units: the screen divided by the scale factor.
    Vector2 size() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    // No canvas above it: it is drawn and hit-tested as its own tree.
    bool isRootCanvas() const;

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    // The world's UISystem keeps the enabled canvases, so a layout never searches the scene.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
