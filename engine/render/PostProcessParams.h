// PostProcessParams: the final full-screen pass — a light bloom, vignette and colour grading, blended
// over the plain image by weight. Quality levels pick cheaper presets on slow machines.
#pragma once

#include "engine/core/Color.h"

namespace engine {

struct PostProcessParams {
    bool enabled = false;
    float weight = 1.0f;  // 0 = plain image, 1 = fully graded

    bool bloom = true;
    float bloomThreshold = 0.8f;  // luminance where glow starts
    float bloomIntensity = 0.6f;

    float vignette = 0.25f;  // darkening at the corners, 0..1
    float exposure = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
    Color tint = Color::white();

    // Softens stair-stepped edges in this pass (a fast approximate anti-aliasing): the cheap
    // alternative to multisampling where fragments are costly. Blended by weight like the rest.
    bool edgeSmoothing = false;

    // Samples per pixel of the 3D passes (0 or 1: no multisampling). A quality choice rather than
    // part of the pass: it holds whether or not the pass is enabled, and is not blended by weight.
    int antiAliasing = 0;

    // 0: off; 1: grading and vignette; 2 and above: everything. Anti-aliasing: 2x at 2, 4x from 3.
    static PostProcessParams ForQuality(int level) {
        PostProcessParams p;
        p.enabled = level > 0;
        p.bloom = level >= 2;
        p.antiAliasing = level >= 3 ? 4 : level == 2 ? 2 : 0;
        return p;
    }
};

}  // namespace engine
