/*
 * Makes NavMeshSurface known to the reflection system under the name "NavMeshSurface".
 */
#include "engine/navigation/NavigationRegistration.h"

#include "engine/io/Reflection.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationTypes() { RegisterType<NavMeshSurface>("NavMeshSurface"); }

}  // namespace engine
