// The enemy runner's locomotion kind. Runners only ever run on foot; the other kinds are kept so
// data naming them still loads.
#pragma once

#include "engine/io/Reflection.h"

namespace cuff {

CUFF_ENUM(EnemyMoveKind, Normal, Motor, Car)

}  // namespace cuff
