// PostProcessProfile: the settings of the final full-screen pass, as a resource (the four quality
// levels have one each under resources/quality/). A volume blends it over the plain image.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/io/Reflection.h"
#include "engine/render/PostProcessParams.h"

namespace engine {

class PostProcessProfile : public Asset {
public:
    bool enabled = true;
    bool bloom = false;
    float bloomThreshold = 0.8f;
    float bloomIntensity = 0.6f;
    float vignette = 0.25f;
    float exposure = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
    Color tint = Color::white();
    bool edgeSmoothing = false;  // fast approximate anti-aliasing in the final pass
    int antiAliasing = 0;        // samples the quality level asks for (0, 2, 4, 8)

    // The pass as drawn with this weight (a zero weight or a disabled profile turns it off; the
    // anti-aliasing stays as asked).
    PostProcessParams ToParams(float weight) const {
        PostProcessParams p;
        p.enabled = enabled && weight > 0;
        p.weight = weight;
        p.bloom = bloom;
        p.bloomThreshold = bloomThreshold;
        p.bloomIntensity = bloomIntensity;
        p.vignette = vignette;
        p.exposure = exposure;
        p.contrast = contrast;
        p.saturation = saturation;
        p.tint = tint;
        p.edgeSmoothing = edgeSmoothing;
        p.antiAliasing = antiAliasing;
        return p;
    }

    static void Reflect(TypeBuilder<PostProcessProfile>& t) {
        t.Field(CUFF_MEMBER(PostProcessProfile, enabled))
            .Field(CUFF_MEMBER(PostProcessProfile, bloom))
            .Field(CUFF_MEMBER(PostProcessProfile, bloomThreshold))
            .Field(CUFF_MEMBER(PostProcessProfile, bloomIntensity))
            .Field(CUFF_MEMBER(PostProcessProfile, vignette))
            .Field(CUFF_MEMBER(PostProcessProfile, exposure))
            .Field(CUFF_MEMBER(PostProcessProfile, contrast))
            .Field(CUFF_MEMBER(PostProcessProfile, saturation))
            .Field(CUFF_MEMBER(PostProcessProfile, tint))
            .Field(CUFF_MEMBER(PostProcessProfile, edgeSmoothing))
            .Field(CUFF_MEMBER(PostProcessProfile, antiAliasing));
    }
};

}  // namespace engine
