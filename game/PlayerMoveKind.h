// The crowd's vehicle kinds and the slope states of the ground ahead (shared by crowd and track).
#pragma once

#include "engine/io/Reflection.h"

namespace cuff {

// On foot, motorbike, car, aircraft, rocket.
CUFF_ENUM(PlayerMoveKind, Normal, Motor, Car, Air, Rocket)

// Slope of the ground the crowd heads onto: a landing on DownGround speeds up, on UpGround slows down.
CUFF_ENUM(GroundUpOrDown, DownGround, UpGround)

}  // namespace cuff
