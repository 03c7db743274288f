// Registers the physics components (and, through their fields, the physics enums) for data files.
#pragma once

namespace engine {
void RegisterPhysicsTypes();
}
