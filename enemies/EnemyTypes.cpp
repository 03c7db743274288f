#include "enemies/EnemyTypes.h"

#include "enemies/EnemyMove.h"

namespace cuff {

void RegisterEnemyTypes() { engine::RegisterType<EnemyMove>("EnemyMove"); }

}  // namespace cuff
