/*
 * Registers one component type with the engine under its class name.
 */
#include "util/UtilTypes.h"

#include "util/ColliderTriggerEventReceiver.h"

namespace cuff {

void RegisterUtilTypes() { engine::RegisterType<ColliderTriggerEventReceiver>("ColliderTriggerEventReceiver"); }

}  // namespace cuff
