// MeshRenderer: draws its object's MeshFilter mesh with a shared material and this renderer's own
// property block. Objects on layers outside a camera's culling mask are skipped for that camera.
#pragma once

#include "engine/core/Object.h"
#include "engine/io/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderable.h"

namespace engine {

class MeshRenderer : public Renderable {
public:
    Ref<Material> material;   // none draws plain white, lit
    bool castShadows = true;  // into the sun's shadow map; receiving shadows is not affected

    Material* sharedMaterial() const { return material.get(); }
    void sharedMaterial(Material* m) { material = m; }

    // A copy of this renderer's current overrides (empty when none were set).
    void GetPropertyBlock(PropertyBlock& out) const { out = block_; }
    // Replaces the overrides; an empty block removes them.
    void SetPropertyBlock(const PropertyBlock& block);
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // The mesh this renderer shows: its MeshFilter's (looked up again while there is none).
    MeshFilter* filter();
    void Draw(Renderer& renderer, const RenderView& view) override;

    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field(CUFF_MEMBER(MeshRenderer, material)).Field(CUFF_MEMBER(MeshRenderer, castShadows));
    }

private:
    PropertyBlock block_;
    MaterialPropertyBlock overrides_;  // block_ as the renderer reads it
    Ref<MeshFilter> filter_;
};

}  // namespace engine
