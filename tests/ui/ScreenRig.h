// ScreenRig: a WidgetRig whose canvas root is the screen root (UIGame, 1080 x 1920 canvas units)
// seen through a main camera held by the camera holder, with the transition system; for widgets
// that place themselves over points of the 3D scene.
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tweening/TweenSystem.h"
#include "game/GameManager.h"
#include "ui/UIGame.h"
#include "ui/WidgetRig.h"

namespace uitest {

struct ScreenRig : WidgetRig {
    ScreenRig() {
        engine::TweenSystem::Of(world);
        engine::Camera::SetScreenSize(1080, 1920);
        world.BeginBatch();
        engine::GameObject* camGo = world.CreateGameObject("Main Camera");
        camera = camGo->AddComponent<engine::Camera>();
        auto* holder = world.CreateGameObject("CameraManager")->AddComponent<cuff::CameraManager>();
        world.EndBatch();
        holder->main = camera;
        ui = root->gameObject()->AddComponent<cuff::UIGame>();
    }
    // Where the main camera shows a world point, or false behind it.
    bool CanvasOf(const engine::Vector3& p, engine::Vector2& out) const { return ui->WorldToCanvas(p, out); }
    // An empty template object with a RectTransform, parented under `parent` when given.
    engine::GameObject* Template(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = world.CreateTemplateObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->AddComponent<engine::RectTransform>();
        return go;
    }

    engine::Camera* camera = nullptr;
    cuff::UIGame* ui = nullptr;
};

}  // namespace uitest
