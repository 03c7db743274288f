// UIOptionsLink: switch entry points onto the services and the saved record, and the restore.
#include "ui/UIOptionsLink.h"

#include "audio/AudioManager.h"
#include "audio/HapticManager.h"
#include "game/DataManager.h"

using namespace engine;

namespace cuff {

// Connects the options page to the sound service, the haptic service and the player record. Start
// loads the record and Refresh writes it into the switches, whose events come back through the
// volume, haptic, setting and save methods, so a restore and a click take the same path. Quality
// goes straight through DataManager. Services and the record are looked up at call time, and a
// missing one is skipped.
bool UIOptionsLink::LoadSavedOnce(PlayerData& record) { return DataManager::LoadSavedOnce(record); }

void UIOptionsLink::Start() {
    PlayerData* record = DataManager::PlayerData();
    if (!record) return;  // the data service logged why
    // Has to precede Refresh: the switch events save the record, which would otherwise overwrite
    // the stored choices with values not yet loaded.
    LoadSavedOnce(*record);
    Refresh();
    // Every scene: the post-processing profile belongs to this scene's camera holder.
    DataManager::SetQuality(DataManager::QualityName(DataManager::runQuality.value_or(record->qualityLevel)));
    ShowQuality();
}

void UIOptionsLink::Refresh() {
    PlayerData* record = DataManager::PlayerData();
    if (!record) return;
    // Each write raises On or Off, whose bindings apply the choice and save the record unchanged.
    bool sound = record->enableSound;
    // Both flags are read before either State call, since those raise events whose bindings write
    // to this record.
    bool haptic = record->enableHaptic;
    if (UIButtonSwitch* s = soundSwitch.get()) s->State(sound);
    if (UIButtonSwitch* h = hapticSwitch.get()) h->State(haptic);
}

void UIOptionsLink::NextQuality() {
    QualityData* quality = DataManager::QualityData();
    if (!quality) return;
    // Wraps over four levels: 2 gives 3, and 3 gives (3 + 1) % 4 = 0.
    auto next = static_cast<QualityLevelType>((static_cast<int>(quality->QualityLevel()) + 1) % 4);
    // A refused level leaves runQuality, the record and the label as they were.
    if (!DataManager::SetQuality(DataManager::QualityName(next))) return;
    // While this is set, Start prefers it to the record's level, so keeping it would undo the new
    // choice in the next scene.
    DataManager::runQuality.reset();
    if (PlayerData* record = DataManager::PlayerData()) {
        record->qualityLevel = next;
        record->Save();
    }
    ShowQuality();
}

void UIOptionsLink::ShowQuality() {
    Text* label = qualityLabel.get();
    QualityData* quality = DataManager::QualityData();
    if (label && quality) label->text = "QUALITY: " + DataManager::QualityName(quality->QualityLevel());
}

void UIOptionsLink::MusicVolume(float v) {
    if (AudioManager* audio = AudioManager::Instance()) audio->MusicVolume(v);
}

void UIOptionsLink::SfxVolume(float v) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SfxVolume(v);
}

void UIOptionsLink::EnvVolume(float v) {
    if (AudioManager* audio = AudioManager::Instance()) audio->EnvVolume(v);
}

void UIOptionsLink::HapticEnabled(bool on) {
    if (HapticManager* haptics = HapticManager::Instance()) haptics->enabled(on);
}

// Changes the record in memory only; SavePlayerData has to follow.
void UIOptionsLink::SoundSetting(bool on) {
    if (PlayerData* record = DataManager::PlayerData()) record->enableSound = on;
}

void UIOptionsLink::HapticSetting(bool on) {
    if (PlayerData* record = DataManager::PlayerData()) record->enableHaptic = on;
}

void UIOptionsLink::SavePlayerData() {
    if (PlayerData* record = DataManager::PlayerData()) record->Save();
}

void UIOptionsLink::Reflect(TypeBuilder<UIOptionsLink>& t) {
    t.Field(CUFF_MEMBER(UIOptionsLink, soundSwitch))
        .Field(CUFF_MEMBER(UIOptionsLink, hapticSwitch))
        .Field(CUFF_MEMBER(UIOptionsLink, qualityLabel))
        .Method(CUFF_MEMBER(UIOptionsLink, MusicVolume))
        .Method(CUFF_MEMBER(UIOptionsLink, SfxVolume))
        .Method(CUFF_MEMBER(UIOptionsLink, EnvVolume))
        .Method(CUFF_MEMBER(UIOptionsLink, HapticEnabled))
        .Method(CUFF_MEMBER(UIOptionsLink, SoundSetting))
        .Method(CUFF_MEMBER(UIOptionsLink, HapticSetting))
        .Method(CUFF_MEMBER(UIOptionsLink, SavePlayerData))
        .Method(CUFF_MEMBER(UIOptionsLink, Refresh))
        .Method(CUFF_MEMBER(UIOptionsLink, NextQuality));
}

}  // namespace cuff
