// LayoutRebuilder: an immediate layout rebuild of one rect, for code that resized or rescaled a
// child mid-frame and needs its siblings placed now rather than at the next layout pass.
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Rebuilds the enabled layout groups on the rect's object; none is fine.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine
