// Level controller and camera holder.
#include "game/GameManager.h"

#include "crowd/PlayersMove.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Analytics.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Image.h"
#include "game/DataManager.h"
#include "game/GamePause.h"

using namespace engine;

namespace cuff {

Ref<GameManager> GameManager::instance;
Ref<CameraManager> CameraManager::instance;

void GameManager::Awake() {
    isFirst = true;
    SocialSdk& sdk = SocialSdk::Instance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        // The SDK keeps these for the whole run, past this level controller's scene: the hide/show
        // handler must not need the component (a replay destroys it).
        Ref<GameManager> self = this;
        sdk.Initialize([self](bool) { if (self) self->InitCallback(); },
                       [](bool shown) { GamePause::Hidden(!shown); });
    }
    instance = this;
    if (GlobalData* g = DataManager::GlobalData()) Application::targetFrameRate = g->targetFrameRate;
}

void GameManager::InitCallback() {
    SocialSdk& sdk = SocialSdk::Instance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        Log::Warning("social SDK failed to initialise; the game runs without it");
    }
}

// Shown again, the game runs only when no open page holds it paused (GamePause).
void GameManager::OnHideGame(bool isGameShown) { GamePause::Hidden(!isGameShown); }

void GameManager::Start() {
    if (PlayersMove* pm = PlayersMove::instance.get()) startPosZ = pm->transform().position().z;
    if (endTra) AllPosZ = endTra->position().z - startPosZ;
    if (AudioData* m = music.get()) musicVoice_ = m->Play();
}

void GameManager::CompleteLevel(int caged) {
    if (levelCompleted) return;
    levelCompleted = true;
    if (cuff::PlayerData* record = DataManager::SavedPlayerData()) record->LevelCompleted();
    Analytics::Instance().ProgressionComplete(world().activeSceneName(), caged);
    // Only while it is still this level's music: a voice handed back to the pool may play another sound.
    if (AudioUnit* voice = musicVoice_.get(); voice && voice->IsPlaying() && voice->AudioData().get() == music.get())
        voice->Stop();
    musicVoice_ = nullptr;
}

void GameManager::Update() {
    PlayersMove* pm = PlayersMove::instance.get();
    if (!pm || !Fill || AllPosZ == 0) return;  // an end marker not ahead of the start is an authoring error
    Fill->fillAmount((pm->transform().position().z - startPosZ) / AllPosZ);
}

float GameManager::FillAmount() const { return Fill ? Fill->fillAmount() : 0.0f; }

void GameManager::ReturnScene() { world().LoadScene(0); }

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field(CUFF_MEMBER(GameManager, camera_player))
        .Field(CUFF_MEMBER(GameManager, camera_endShow))
        .Field(CUFF_MEMBER(GameManager, camera_FinalShow))
        .Field(CUFF_MEMBER(GameManager, simSolver))
        .Field(CUFF_MEMBER(GameManager, simRope))
        .Field(CUFF_MEMBER(GameManager, Fill))
        .Field(CUFF_MEMBER(GameManager, endTra))
        .Field(CUFF_MEMBER(GameManager, endPos))
        .Field(CUFF_MEMBER(GameManager, music))
        .Method(CUFF_MEMBER(GameManager, ReturnScene));
}

void CameraManager::Reflect(TypeBuilder<CameraManager>& t) {
    t.Field(CUFF_MEMBER(CameraManager, main)).Field(CUFF_MEMBER(CameraManager, postProcessVolume));
}

}  // namespace cuff
