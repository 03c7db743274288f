// StartStateType: what a tween member does with its state before its first frame.
#pragma once

#include "engine/io/Reflection.h"

namespace cuff {

// None (0): leave state and property as they are. In (1) / Out (2): take that state and jump the
// property to its value.
CUFF_ENUM(StartStateType, None, In, Out)

}  // namespace cuff
