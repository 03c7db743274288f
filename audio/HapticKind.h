// HapticKind: the haptic pattern kinds as the haptics package numbers them; 9 means none.
// UI widgets store the kind they trigger as this number.
#pragma once

#include "engine/io/Reflection.h"

namespace cuff {

CUFF_ENUM(HapticKind, Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5,
          HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8, None = 9)

}  // namespace cuff
