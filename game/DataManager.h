// DataManager: the lazily created service that reaches the game's data assets. It is made from the
// resource "SYS Data Manager" on first use and survives scene loads.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"
#include "game/DataAssets.h"

namespace cuff {

class DataManager : public engine::Component {
public:
    engine::Ref<cuff::PrefabCategory> prefabCategory;
    engine::Ref<cuff::GlobalData> globalData;
    engine::Ref<cuff::PlayerData> playerData;
    engine::Ref<cuff::QualityData> qualityData;  // the quality levels' profiles

    // The live service; made from "SYS Data Manager" when there is none. None (with one error line)
    // only when the resource is missing or has no DataManager, which is an authoring error.
    static DataManager* Instance();
    static cuff::PrefabCategory* PrefabCategory() { return Instance() ? Instance()->prefabCategory.get() : nullptr; }
    static cuff::GlobalData* GlobalData() { return Instance() ? Instance()->globalData.get() : nullptr; }
    static cuff::PlayerData* PlayerData() { return Instance() ? Instance()->playerData.get() : nullptr; }
    static cuff::QualityData* QualityData() { return Instance() ? Instance()->qualityData.get() : nullptr; }

    // Applies the quality level of that exact name ("Low", "Medium", "High", "Ultra") at once: the
    // engine's level and the scene's post-processing profile. False, changing nothing, for any
    // other name or without the quality asset.
    static bool SetQuality(const std::string& name);
    // The level's name, as SetQuality takes it.
    static std::string QualityName(QualityLevelType level);
    // A quality asked for on the command line: levels start with it instead of the saved choice
    // until the player picks one on the options page. None: the saved choice.
    static std::optional<QualityLevelType> runQuality;
    // The player record with what the save store holds read into it, once per process (the asset
    // outlives scenes): what progress is added to. None as PlayerData() is.
    static cuff::PlayerData* SavedPlayerData();
    // Reads the saved record into the asset unless this process already has (true when it read).
    static bool LoadSavedOnce(cuff::PlayerData& record);

    static void Reflect(engine::TypeBuilder<DataManager>& t) {
        t.Field(CUFF_MEMBER(DataManager, prefabCategory))
            .Field(CUFF_MEMBER(DataManager, globalData))
            .Field(CUFF_MEMBER(DataManager, playerData))
            .Field(CUFF_MEMBER(DataManager, qualityData));
    }

private:
    static engine::Ref<DataManager> instance;
};

}  // namespace cuff
