/*
 * Ties the game's components and assets to the string names by which data files refer to them, one
 * registration per class.
 */
#include "game/GameTypes.h"

#include "game/CameraFeel.h"
#include "game/CrowdLook.h"
#include "game/DataManager.h"
#include "game/Door.h"
#include "game/GameManager.h"
#include "game/ShopCatalog.h"
#include "game/UpOrDownGround.h"

namespace cuff {

void RegisterGameTypes() {
    using engine::RegisterType;
    RegisterType<GameManager>("GameManager");
    RegisterType<CameraManager>("CameraManager");
    RegisterType<CameraFeel>("CameraFeel");
    RegisterType<DataManager>("DataManager");
    RegisterType<GlobalData>("GlobalData");
    // PlayerData's Save and Load look up this type information and return without touching the
    // store when there is none, so registration has to come first.
    RegisterType<PlayerData>("PlayerData");
    RegisterType<PrefabCategory>("PrefabCategory");
    RegisterType<QualityData>("QualityData");
    RegisterType<ShopCatalog>("ShopCatalog");
    RegisterType<CrowdLook>("CrowdLook");
    RegisterType<Door>("Door");
    RegisterType<UpOrDownGround>("UpOrDownGround");
}

}  // namespace cuff
