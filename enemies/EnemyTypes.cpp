// Registers the enemies' types for data files.
#include "enemies/EnemyTypes.h"

#include "enemies/Boom.h"
#include "enemies/Boss.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyMove.h"
#include "enemies/NPC.h"
#include "enemies/NpcGroup.h"
#include "enemies/NpcEnemy.h"
#include "enemies/ShouKao.h"
#include "enemies/SuoDing.h"
#include "fx/FXTypes.h"

namespace cuff {

void RegisterEnemyTypes() {
    using engine::RegisterType;
    // The enemies' templates are built with effect components (ragdolls, explosions, the ring).
    RegisterFXTypes();
    RegisterType<EnemyMove>("EnemyMove");
    RegisterType<Enemy>("Enemy");
    RegisterType<Boss, Enemy>("Boss");
    RegisterType<EnemyManager>("EnemyManager");
    RegisterType<NPC>("NPC");
    RegisterType<NpcGroup>("NpcGroup");
    RegisterType<NpcEnemy>("NpcEnemy");
    RegisterType<Boom>("Boom");
    RegisterType<ShouKao>("ShouKao");
    RegisterType<SuoDing>("SuoDing");
}

}  // namespace cuff
