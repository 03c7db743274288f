// SpriteAlphaTarget: TweenAlpha's reach into a sprite renderer, from a file of its own. The render
// layer and the UI layer each define an engine::Sprite, so SpriteRenderer.h cannot be included
// beside the UI graphics; nothing else of the render layer's sprite is needed here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tween/TargetLookup.h"

namespace engine {
class SpriteRenderer;
}

namespace cuff {

// The alpha of the sprite renderer on self's object (found while `cached` reads none), or none.
float* SpriteRendererAlpha(const engine::Component& self, TargetLookup<engine::SpriteRenderer>& cached);

}  // namespace cuff
