// Fleeing enemy runner.
#include "enemies/EnemyMove.h"

#include "crowd/PlayersMove.h"

namespace cuff {

void EnemyMove::Start() {
    if (PlayersMove* pm = PlayersMove::instance.get()) pm->enemies.emplace_back(this);
}

}  // namespace cuff
