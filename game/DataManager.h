// DataManager: the lazily created service that reaches the game's data assets. It is made from the
// resource "SYS Data Manager" on first use and survives scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "game/DataAssets.h"

namespace cuff {

class DataManager : public engine::Component {
public:
    engine::Ref<cuff::PrefabCategory> prefabCategory;
    engine::Ref<cuff::GlobalData> globalData;
    engine::Ref<cuff::PlayerData> playerData;

    // The live service; made from "SYS Data Manager" when there is none. None (with one error line)
    // only when the resource is missing or has no DataManager, which is an authoring error.
    static DataManager* Instance();
    static cuff::PrefabCategory* PrefabCategory() { return Instance() ? Instance()->prefabCategory.get() : nullptr; }
    static cuff::GlobalData* GlobalData() { return Instance() ? Instance()->globalData.get() : nullptr; }
    static cuff::PlayerData* PlayerData() { return Instance() ? Instance()->playerData.get() : nullptr; }

    static void Reflect(engine::TypeBuilder<DataManager>& t) {
        t.Field("prefabCategory", &DataManager::prefabCategory)
            .Field("globalData", &DataManager::globalData)
            .Field("playerData", &DataManager::playerData);
    }

private:
    static engine::Ref<DataManager> instance;
};

}  // namespace cuff
