// Fuzz target: the save store and the saved player record, read from memory. Beyond not crashing,
// two things must hold for any input: every value the store hands out reads back the same after
// being stored again, and the record rebuilt from whatever fields read back saves and strictly
// loads again (what the game writes, it can read).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/io/Reflection.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "game/DataAssets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::ClearSinks();
    cuff::RegisterGameAndEngineTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto store = engine::SaveStore::FromText(text);
    auto copy = engine::SaveStore::FromText("{}");
    for (const std::string& key : store->Keys()) {
        auto value = store->Load(key);
        if (!value) std::abort();  // a listed key must load
        (void)store->LoadInt(key);
        (void)store->LoadFloat(key);
        (void)store->LoadBool(key);
        (void)store->LoadString(key);
        if (!copy->Save(key, *value) || copy->Load(key) != value) std::abort();
    }

    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find("PlayerData");
    if (auto record = store->Load(cuff::PlayerData::kSaveKey); record && info) {
        cuff::PlayerData data;
        std::vector<std::string> problems;
        engine::ReadFieldsJsonLenient(data, *info, *record, problems, "<fuzz save>");
        const std::string written = engine::WriteFieldsJson(data, *info);
        cuff::PlayerData back;
        std::string error;
        if (!engine::ReadFieldsJson(back, *info, written, error) || back.money != data.money ||
            back.level != data.level || back.enableSound != data.enableSound ||
            back.enableHaptic != data.enableHaptic || back.qualityLevel != data.qualityLevel)
            std::abort();
    }
    return 0;
}
