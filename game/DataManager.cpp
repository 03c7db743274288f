// Data service and the data assets' operations.
#include "game/DataManager.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/PostProcessVolume.h"
#include "game/GameManager.h"

using namespace engine;

namespace cuff {

Ref<DataManager> DataManager::instance;
std::optional<QualityLevelType> DataManager::runQuality;

bool DataManager::SetQuality(const std::string& name) {
    cuff::QualityData* quality = QualityData();
    if (!quality) return false;
    bool listed = false;
    for (const QualityInfo& info : quality->qualityInfos) listed = listed || QualityName(info.level) == name;
    if (listed) quality->SetQuality(name);
    return listed;
}

std::string DataManager::QualityName(QualityLevelType level) {
    return engine::EnumName(level);
}

namespace {
// The record this process has read from the store. A Ref, so a record released with the
// resources (tests, a data reload) is read again rather than trusted.
Ref<PlayerData> loadedRecord;
}  // namespace

bool DataManager::LoadSavedOnce(cuff::PlayerData& record) {
    if (loadedRecord.get() == &record) return false;
    record.Load();
    loadedRecord = &record;
    return true;
}

cuff::PlayerData* DataManager::SavedPlayerData() {
    cuff::PlayerData* record = PlayerData();
    if (record) LoadSavedOnce(*record);
    return record;
}

DataManager* DataManager::Instance() {
    if (instance) return instance.get();
    GameObject* tpl = Resources::RequireTemplate("SYS Data Manager");
    if (!tpl) return nullptr;
    GameObject* copy = Instantiate(tpl);
    DataManager* dm = copy->GetComponent<DataManager>();
    if (!dm) {
        Log::Error("resource \"SYS Data Manager\" has no DataManager on its root");
        return nullptr;
    }
    instance = dm;
    World::Current().DontDestroyOnLoad(copy);
    return dm;
}

void PlayerData::Save() {
    const TypeInfo* info = TypeRegistry::Get().Of(*this);
    if (!info) return;
    SaveStore::Default().Save(kSaveKey, WriteFieldsJson(*this, *info));
}

void PlayerData::Load() {
    SaveStore& store = SaveStore::Default();
    auto text = store.Load(kSaveKey);
    if (!text) return;
    const TypeInfo* info = TypeRegistry::Get().Of(*this);
    if (!info) return;
    // Whatever reads back is kept (a number beyond its field is clamped); the rest stays as it
    // was. The next save replaces the record, so it is kept aside first, not lost.
    std::vector<std::string> problems;
    const bool readSome =
        ReadFieldsJsonLenient(*this, *info, *text, problems, store.FilePath().string() + " (\"" + kSaveKey + "\")");
    if (problems.empty()) return;
    std::string line = problems.front();
    if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more)";
    line += readSome ? "; the fields that read back are kept" : "; nothing in it reads back";
    std::string error;
    if (store.Load(kUnreadableKey) == *text) {
        Log::Error(line + "; the record is already kept as \"" + kUnreadableKey + "\"");
        return;
    }
    // The file as it stood first, then the record beside it in the store.
    auto copy = store.KeepCopy(error);
    if (store.Save(kUnreadableKey, *text)) line += "; the record is kept as \"" + kUnreadableKey + "\"";
    if (copy)
        line += "; the original is kept as " + copy->string();
    else
        line += "; no copy of the original file could be kept (" + error + ")";
    Log::Error(line);
}

void PlayerData::Reset() {
    money = 0;
    level = 0;
    enableSound = true;
    enableHaptic = true;
    qualityLevel = QualityLevelType::Medium;
    owned.clear();
    outfit.clear();
    Save();
}

void PlayerData::AddMoney(int amount) {
    if (amount <= 0) return;
    // Saturates rather than wrapping: a record can never turn a fortune into a debt.
    long long sum = static_cast<long long>(money) + amount;
    money = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    Save();
}

void PlayerData::LevelCompleted() {
    if (level < std::numeric_limits<int>::max()) ++level;
    Save();
}

void QualityInfo::Reflect(TypeBuilder<QualityInfo>& t) {
    t.Field(CUFF_MEMBER(QualityInfo, level)).Field(CUFF_MEMBER(QualityInfo, profile));
}

void QualityData::QualityLevel(QualityLevelType v) {
    qualityLevel = v;
    QualitySettings::SetQualityLevel(static_cast<int>(v));
    CameraManager* cm = CameraManager::instance.get();
    size_t i = static_cast<size_t>(v);
    if (cm && cm->postProcessVolume && i < qualityInfos.size())
        cm->postProcessVolume->profile = qualityInfos[i].profile;
}

void QualityData::SetQuality(const std::string& quality) {
    for (const QualityInfo& info : qualityInfos) {
        for (auto& [name, value] : CuffEnumNames(static_cast<QualityLevelType*>(nullptr)))
            if (value == static_cast<int>(info.level) && name == quality) {
                QualityLevel(info.level);
                return;
            }
    }
}

}  // namespace cuff
