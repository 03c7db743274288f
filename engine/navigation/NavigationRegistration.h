// Reflection entries for the navigation components.
#pragma once

namespace engine {
void RegisterNavigationTypes();
}
