// Registers the scene effect components (particles, trails, lines, sprites, animator and pose
// drivers, rope) with the reflection tables, so data files can use them.
#pragma once

namespace engine {
void RegisterRenderEffectTypes();
}
