// PostProcessVolume: applies its profile to the whole view with a weight (0..1). Of several enabled
// volumes the one with the highest priority counts, the latest enabled winning a tie.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "engine/render/PostProcessProfile.h"

namespace engine {

class PostProcessVolume : public Component {
public:
    Ref<PostProcessProfile> profile;  // in data files: a resource name ("quality/Quality High")
    float weight = 1.0f;
    float priority = 0;

    // The volume that drives the final pass in the current world, or none.
    static PostProcessVolume* Live(World& world);
    static PostProcessVolume* Live();  // the current world's
    // What the final pass draws with: the live volume's profile at its weight, else off. Without a
    // live profile the anti-aliasing follows the quality level.
    static PostProcessParams CurrentParams(World& world);
    static PostProcessParams CurrentParams();  // the current world's

    static void Reflect(TypeBuilder<PostProcessVolume>& t) {
        t.Field(CUFF_MEMBER(PostProcessVolume, profile))
            .Field(CUFF_MEMBER(PostProcessVolume, weight))
            .Field(CUFF_MEMBER(PostProcessVolume, priority));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static PostProcessParams CurrentParams(PostProcessVolume* live);
};

}  // namespace engine
