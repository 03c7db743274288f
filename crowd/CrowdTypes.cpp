/*
 * Ties three crowd components to the names under which the engine's type registry, and so data
 * files, know them.
 */
#include "crowd/CrowdTypes.h"

#include "crowd/Player.h"
#include "crowd/PlayersGroupPoint.h"
#include "crowd/PlayersMove.h"

namespace cuff {

void RegisterCrowdTypes() {
    using engine::RegisterType;
    RegisterType<PlayersMove>("PlayersMove");
    RegisterType<Player>("Player");
    RegisterType<PlayersGroupPoint>("PlayersGroupPoint");
}

}  // namespace cuff
