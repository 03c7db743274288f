// StaticBatch: scenery of hundreds of parts drawn in a few calls. At Start it merges the opaque
// mesh renderers below its object (itself included) into one mesh per look — draw mode, texture,
// sidedness, emission and shadow casting — with each part's material colour baked into its
// vertex colours, switches those renderers off and draws the merged meshes with its own transform.
// Parts must not move, change material or get a property block afterwards. Transparent parts and
// parts with a property block are left to draw themselves. Inactive parts are not merged.
// `lowDetail` merges faceted versions of the round primitives (far fewer triangles, the low-poly
// look); `drawDistance` (> 0) skips the batch when the camera is further than that from its bounds,
// for stretches of scenery that fog has already hidden. `bakeLighting` lights lit parts once, at
// the merge, by the scene's sun and ambient light, and draws them unlit: far cheaper pixels, at the
// price of receiving no shadows and no highlights (right for distant, static surroundings).
// Once uploaded, the merged meshes live on the GPU only; another renderer gets them merged again.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderable.h"

namespace engine {

class MeshRenderer;

class StaticBatch : public Renderable {
public:
    struct Group {
        Ref<Material> look;  // mode, texture, sidedness and emission; its colour is baked in
        bool castShadows = true;
        MaterialMode mode = MaterialMode::Lit;  // Unlit for lit parts whose light is baked in
        MeshData mesh;                          // in the batch object's local space; emptied once uploaded
        MeshHandle gpu;
    };

    bool lowDetail = false;
    float drawDistance = 0;  // metres from the merged bounds; 0 = always drawn
    bool bakeLighting = false;

    StaticBatch();
    ~StaticBatch() override;

    // Merges once (Start calls it); later calls do nothing. A big merge's vertex work goes to the
    // engine's work queue; whatever needs the merged meshes (drawing, groups, bounds) waits for it.
    void Build();
    bool built() const { return built_; }
    const std::vector<Group>& groups() const {
        FinishMerge();
        return groups_;
    }
    int mergedRenderers() const { return merged_; }

    void Draw(Renderer& renderer, const RenderView& view) override;

    // Distance from a point to the merged bounds (a sphere), in world space; 0 inside.
    float DistanceTo(const Vector3& worldPoint) const;

    static void Reflect(TypeBuilder<StaticBatch>& t) {
        t.Field(CUFF_MEMBER(StaticBatch, lowDetail))
            .Field(CUFF_MEMBER(StaticBatch, drawDistance))
            .Field(CUFF_MEMBER(StaticBatch, bakeLighting));
    }

protected:
    void Start() override { Build(); }
    void OnDestroy() override;

private:
    struct Part {
        Ref<MeshRenderer> renderer;
        size_t group;
    };
    struct MergeJob;
    // Fills the groups' meshes and the bounds from the parts, now or (inBackground, when big
    // enough) on the work queue, for FinishMerge to wait for.
    void Merge(bool inBackground);
    void FinishMerge() const;
    void TakeMerge(MergeJob& job) const;

    // Mutable: filled in by a merge that may still be running when a const accessor asks.
    mutable std::vector<Group> groups_;
    mutable std::unique_ptr<MergeJob> merging_;
    std::vector<Part> parts_;
    // The light baked into lit parts, as it was at Build (local space).
    Vector3 bakeToSun_;
    Color bakeAmbient_, bakeSun_;
    Renderer* uploadedTo_ = nullptr;
    bool built_ = false;
    int merged_ = 0;
    mutable Vector3 boundsCentre_;  // local
    mutable float boundsRadius_ = 0;
};

}  // namespace engine
