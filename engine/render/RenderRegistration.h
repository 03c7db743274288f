// Registers the render layer's components and assets for data files (idempotent).
#pragma once

namespace engine {
void RegisterRenderTypes();
}
