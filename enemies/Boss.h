// Boss: the level's boss enemy. A fighter like any other enemy, with nothing of its own yet.
#pragma once

#include "enemies/Enemy.h"

namespace cuff {

class Boss : public Enemy {};

}  // namespace cuff
