// GameManager: the level controller. Starts the social SDK (and pauses while it hides the game),
// applies the target frame rate, shows the covered fraction of the track on the progress bar,
// keeps the scene references the finale needs, and reloads the first scene on request.
#pragma once

#include "audio/AudioData.h"
#include "audio/AudioUnit.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"

namespace engine {
class Camera;
class Image;
class PostProcessVolume;
class VirtualCamera;
}  // namespace engine

namespace cuff {

class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> instance;

    bool isFirst = false;
    engine::Ref<engine::VirtualCamera> camera_player;
    engine::Ref<engine::VirtualCamera> camera_endShow;
    engine::Ref<engine::VirtualCamera> camera_FinalShow;
    engine::Ref<engine::GameObject> simSolver;  // rope solver
    engine::Ref<engine::GameObject> simRope;    // rope template
    engine::Ref<engine::Image> Fill;            // progress bar
    engine::Ref<engine::Transform> endTra;      // end marker
    engine::Ref<engine::Transform> endPos;
    float startPosZ = 0;
    float AllPosZ = 0;  // track length
    engine::Event Succeed;
    engine::Event Failed;
    // Loops under the level from its start until it is completed; may be none.
    engine::Ref<cuff::AudioData> music;
    // Set once the level has been completed.
    bool levelCompleted = false;

    // The covered fraction as last shown on the bar (0..1); 0 without a bar.
    float FillAmount() const;

    void ReturnScene();
    // The level is done (the success page is on its way): counts it in the saved record, reports
    // it to analytics with the prisoners caged, and lets the music fade out for the jingle. Once.
    void CompleteLevel(int caged);
    void InitCallback();
    void OnHideGame(bool isGameShown);

    static void Reflect(engine::TypeBuilder<GameManager>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<AudioUnit> musicVoice_;
};

// CameraManager: publishes the scene camera and the post-processing volume.
class CameraManager : public engine::Component {
public:
    static engine::Ref<CameraManager> instance;
    engine::Ref<engine::Camera> main;  // the scene camera
    engine::Ref<engine::PostProcessVolume> postProcessVolume;  // the volume whose profile quality replaces

    static void Reflect(engine::TypeBuilder<CameraManager>& t);

protected:
    void Awake() override { instance = this; }
};

}  // namespace cuff
