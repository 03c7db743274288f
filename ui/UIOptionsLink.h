// UIOptionsLink: what the options page's sound, haptic and quality switches control. The services it
// reaches (the scene's sound service, the long-lived haptic service, the saved record) are made
// on first use and are not objects a scene file can point at, so the switches' On / Off call these
// entry points instead:
//
//   sound  On:  MusicVolume 1, SfxVolume 1, EnvVolume 1, SoundSetting true,  SavePlayerData
//          Off: MusicVolume 0, SfxVolume 0, EnvVolume 0, SoundSetting false, SavePlayerData
//   haptic On:  HapticEnabled true,  HapticSetting true,  SavePlayerData
//          Off: HapticEnabled false, HapticSetting false, SavePlayerData
//
//   quality click: NextQuality (Low, Medium, High, Ultra, Low, ...), applied at once through
//          DataManager::SetQuality and saved with the record
//   page onIn: Refresh, so the switches show the saved state whenever the page opens
//
// Start brings the saved choice back: the record is read from the save store once per process
// (nothing else reads it), then each switch's State is written from it, which raises On or Off and
// so applies it to the services again, and the quality level is applied (the one asked for on the
// command line, if any, else the saved one). The sound service is made anew with every scene, so this
// has to happen in every scene: keep the link on an object that is active at load (a page that
// starts hidden gets its Start only when first shown).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/io/Reflection.h"
#include "ui/UIButtonSwitch.h"

namespace cuff {

class PlayerData;

class UIOptionsLink : public engine::Component {
public:
    engine::Ref<UIButtonSwitch> soundSwitch;   // may be none
    engine::Ref<UIButtonSwitch> hapticSwitch;  // may be none
    engine::Ref<engine::Text> qualityLabel;    // shows "QUALITY: <level>"; may be none

    // 0..1 onto the sound service's settings; nothing without a service.
    void MusicVolume(float v);
    void SfxVolume(float v);
    void EnvVolume(float v);
    // The haptic service's on/off switch (its component's enabled flag).
    void HapticEnabled(bool on);
    // The saved record's fields; SavePlayerData writes the record to the store.
    void SoundSetting(bool on);
    void HapticSetting(bool on);
    void SavePlayerData();
    // Writes each switch's State from the record again (On / Off show and apply it).
    void Refresh();
    // The next quality level, applied and saved; the command line's choice no longer holds.
    void NextQuality();

    // Reads the saved record into the asset unless this process already has (true when it read).
    static bool LoadSavedOnce(PlayerData& record);

    static void Reflect(engine::TypeBuilder<UIOptionsLink>& t);

protected:
    void Start() override;

private:
    void ShowQuality();
};

}  // namespace cuff
