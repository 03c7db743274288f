// The game's data assets: global settings, the saved player record, quality levels and the
// template catalogue. DataManager (DataManager.h) reaches the first three.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/io/Reflection.h"

namespace engine {
class PostProcessProfile;
}

namespace cuff {

class GlobalData : public engine::Asset {
public:
    int targetFrameRate = 60;
    static void Reflect(engine::TypeBuilder<GlobalData>& t) {
        t.Field(CUFF_MEMBER(GlobalData, targetFrameRate));
    }
};

CUFF_ENUM(QualityLevelType, Low, Medium, High, Ultra)

// The saved record: stored and restored as a whole under "Player Data". A record saved before a
// field existed reads back with that field at its default.
class PlayerData : public engine::Asset {
public:
    int money = 0;
    int level = 0;
    bool enableSound = true;
    bool enableHaptic = true;
    QualityLevelType qualityLevel = QualityLevelType::Medium;
    std::vector<std::string> owned;  // shop items bought (ShopCatalog ids)
    std::string outfit;              // the shop item the crowd wears; empty: its own shirt

    static inline const std::string kSaveKey = "Player Data";
    // Where Load keeps a stored record that does not read back, before anything saves over it.
    static inline const std::string kUnreadableKey = "Player Data (unreadable)";
    void Save();
    // Overwrites the fields with the stored record when there is one. Of a record that does not
    // read back (hand-edited, older) every field that does is taken, numbers beyond a field's
    // range clamped; the others stay as they were. Before a save can replace it, the record is
    // kept under kUnreadableKey and the file as it stood is copied aside; one line says so.
    void Load();
    void Reset();
    // Progress, each saved at once so that a run cut short keeps what it earned.
    void AddMoney(int amount);   // a negative amount is ignored
    void LevelCompleted();       // one more level reached

    static void Reflect(engine::TypeBuilder<PlayerData>& t) {
        t.Field(CUFF_MEMBER(PlayerData, money))
            .Field(CUFF_MEMBER(PlayerData, level))
            .Field(CUFF_MEMBER(PlayerData, enableSound))
            .Field(CUFF_MEMBER(PlayerData, enableHaptic))
            .Field(CUFF_MEMBER(PlayerData, qualityLevel))
            .Field(CUFF_MEMBER(PlayerData, owned))
            .Field(CUFF_MEMBER(PlayerData, outfit))
            .Method(CUFF_MEMBER(PlayerData, Save))
            .Method(CUFF_MEMBER(PlayerData, Load))
            .Method(CUFF_MEMBER(PlayerData, Reset));
    }
};

class PrefabCategory : public engine::Asset {
public:
    static void Reflect(engine::TypeBuilder<PrefabCategory>&) {}
};

struct QualityInfo {
    QualityLevelType level = QualityLevelType::Low;
    engine::Ref<engine::PostProcessProfile> profile;
    static void Reflect(engine::TypeBuilder<QualityInfo>& t);
};

class QualityData : public engine::Asset {
public:
    std::vector<QualityInfo> qualityInfos;
    QualityLevelType qualityLevel = QualityLevelType::Medium;

    QualityLevelType QualityLevel() const { return qualityLevel; }
    void QualityLevel(QualityLevelType v);
    // By the level's exact name ("Low", "Medium", "High", "Ultra"); anything else changes nothing.
    void SetQuality(const std::string& quality);

    static void Reflect(engine::TypeBuilder<QualityData>& t) {
        t.Field(CUFF_MEMBER(QualityData, qualityInfos))
            .Field(CUFF_MEMBER(QualityData, qualityLevel))
            .Method(CUFF_MEMBER(QualityData, SetQuality));
    }
};

}  // namespace cuff
