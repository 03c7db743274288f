// SpriteAlphaTarget: the lookup, with the render layer's sprite renderer alone in view.
#include "tween/SpriteAlphaTarget.h"

#include "engine/render/SpriteRenderer.h"
#include "tween/TargetLookup.h"

namespace cuff {

float* SpriteRendererAlpha(const engine::Component& self, TargetLookup<engine::SpriteRenderer>& cached) {
    engine::SpriteRenderer* s = cached.Get(self);
    return s ? &s->color.a : nullptr;
}

}  // namespace cuff
