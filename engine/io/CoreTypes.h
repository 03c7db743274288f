// Registers the engine's own object types with the reflection tables (scene-bound calls such as
// GameObject.SetActive need them).
#pragma once

namespace engine {
void RegisterCoreTypes();
}
