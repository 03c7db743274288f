// KeyCode: a keyboard key a widget can name in data, or none.
#pragma once

#include "engine/io/Reflection.h"

namespace cuff {

CUFF_ENUM(KeyCode, None, Left, Right, Up, Down, Escape, Space, Return)

}  // namespace cuff
