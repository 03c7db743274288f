// RenderSystem: one frame of the scene, camera by camera.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a world once per Render call: lighting and post-processing are gathered first, then each
// camera draws every listed renderable, then the overlays run on top and the frame is ended. The
// system belongs to its world and is created on first request. Nothing is drawn until Attach has
// supplied a renderer, which is held as a plain pointer and so must outlive its use here.
RenderSystem& RenderSystem::Of(World& w) {
    if (auto* s = w.GetSystem<RenderSystem>()) return *s;
    return *w.AddSystem(std::make_unique<RenderSystem>(&w));
}

RenderSystem& RenderSystem::Get() { return Of(World::Current()); }

void RenderSystem::Attach(Renderer* renderer) {
    // Textures and meshes made for one renderer mean nothing to another, so both caches are
    // dropped on a change, including a change to null. Attaching the same renderer again keeps
    // them.
    if (renderer != renderer_) {
        Material::ForgetTextures();
        MeshFilter::ForgetMeshes();
    }
    renderer_ = renderer;
}

int RenderSystem::AddOverlay(Overlay overlay, int order) {
    int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(overlay)});
    // The stable sort keeps overlays of equal order in the sequence they were added: adding A at
    // 5, B at 0 and C at 5 runs B, A, C.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Entry& e) { return e.id == id; });
}

LightingParams RenderSystem::GatherLighting() { return GatherLighting(World::Current()); }

LightingParams RenderSystem::GatherLighting(World& world) {
    LightingParams l;
    const RenderSettings* s = nullptr;
    for (RenderSettings* r : EnabledList<RenderSettings>::Items(world)) {
        s = r;
        break;
    }
    // Lives until the function returns, so s can safely point at it when no settings are enabled.
    RenderSettings defaults;
    if (!s) s = &defaults;
    l.ambient = s->ambientLight * s->ambientIntensity;
    // Fixed after the multiplication, so neither the colour's alpha nor the intensity decides it.
    l.ambient.a = 1;
    l.fog.enabled = s->fog;
    l.fog.color = s->fogColor;
    l.fog.start = s->fogStartDistance;
    l.fog.end = s->fogEndDistance;
    l.sky.top = s->skyTopColor;
    l.sky.horizon = s->skyHorizonColor;
    l.sky.bottom = s->skyBottomColor;
    l.sky.sunSize = s->skySunSize;
    l.sky.sunColor = s->skySunColor;
    l.sky.clouds = s->skyClouds;
    l.sky.cloudColor = s->skyCloudColor;
    l.sky.rotation = s->skyRotation;

    const Light* sun = nullptr;
    for (Light* light : EnabledList<Light>::Items(world)) {
        if (light->type == LightType::Directional) {
            // The first enabled directional light is the sun; further ones are ignored. Every
            // other light type is treated as a point light, and those past the limit are dropped
            // in list order, not by distance.
            if (!sun) sun = light;
        } else if (int(l.pointLights.size()) < LightingParams::kMaxPointLights) {
            l.pointLights.push_back(
                {light->transform().position(), light->color, light->range, light->intensity});
        }
    }
    if (sun) {
        l.sun.direction = sun->transform().forward();
        // The light's forward is the way its rays travel, so the sun disc lies the opposite way.
        l.sky.sunDirection = -l.sun.direction;
        l.sun.color = sun->color;
        l.sun.intensity = sun->intensity;
    } else {
        l.sun.intensity = 0;  // no sun: ambient and point lights only
        // Overrides the size copied from the settings above, as there is no direction to place a
        // disc in.
        l.sky.sunSize = 0;
    }
    int quality = QualitySettings::GetQualityLevel();
    // Testing sun first guards the reads through it. Level 0 has no shadows, level 1 uses 1024
    // with the narrow filter, level 2 uses 1024 with the wide one, and level 3 and up use 2048
    // with the wide one.
    l.shadows.enabled = sun && sun->shadows && sun->intensity > 0 && s->shadowStrength > 0 && quality > 0;
    l.shadows.strength = s->shadowStrength;
    l.shadows.distance = s->shadowDistance;
    l.shadows.resolution = quality >= 3 ? 2048 : 1024;
    l.shadows.soft = quality >= 2;  // the wide filter is four lookups a pixel
    return l;
}

namespace {

CameraParams::Clear ClearOf(CameraClearFlags f) {
    switch (f) {
        case CameraClearFlags::Skybox:
            return CameraParams::Clear::Sky;
        case CameraClearFlags::SolidColor:
            return CameraParams::Clear::ColorAndDepth;
        case CameraClearFlags::Depth:
            return CameraParams::Clear::DepthOnly;
        case CameraClearFlags::Nothing:
            return CameraParams::Clear::Nothing;
    }
    // Reached only by a value outside the enumeration, such as a bad number cast to it.
    return CameraParams::Clear::Sky;
}

}  // namespace

void RenderSystem::Render() {
    if (!renderer_) return;
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    Renderer& r = *renderer_;
    World& world = world_ ? *world_ : World::Current();
    // Set before the camera loop asks for aspect and pixel rectangle.
    Camera::SetScreenSize(r.Width(), r.Height());

    lighting_ = GatherLighting(world);
    post_ = PostProcessVolume::CurrentParams(world);
    r.SetLighting(lighting_);
    r.SetPostProcess(post_);
    r.SetAntiAliasing(post_.antiAliasing);

    std::vector<Camera*> cameras = Camera::allCameras(world);
    // The frame must still be begun here, since the loop below will not run but the overlays and
    // EndFrame will.
    if (cameras.empty()) {
        // Nothing looks at the scene: show the sky so overlays still have a background.
        CameraParams p;
        p.clear = CameraParams::Clear::Sky;
        r.BeginFrame(p);
    }
    // Renderables enabled or disabled by another's Draw take effect next frame.
    std::vector<Renderable*> items = RenderList::Of(world).items();
    bool first = true;
    for (Camera* cam : cameras) {
        // The clamps keep the near plane above zero and the far plane beyond it: near 0.3 with far
        // 0.1 gives a far plane of 0.301.
        CameraParams p = CameraParams::Perspective(cam->worldToCameraMatrix(), cam->fieldOfView,
                                                   cam->aspect(), std::max(cam->nearClipPlane, 1e-4f),
                                                   std::max(cam->farClipPlane, cam->nearClipPlane + 1e-3f));
        p.clear = ClearOf(cam->clearFlags);
        p.clearColor = cam->backgroundColor;
        p.viewport = cam->pixelRect();
        // Only the first camera opens the frame; the rest add their view to it.
        if (first)
            r.BeginFrame(p);
        else
            r.BeginCamera(p);
        first = false;

        RenderView view;
        view.view = p.view;
        view.projection = p.projection;
        view.viewProjection = p.projection * p.view;
        view.cameraPosition = cam->transform().position();
        view.cameraForward = cam->transform().forward();
        view.cullingMask = static_cast<uint32_t>(cam->cullingMask);
        view.viewport = p.viewport;
        view.time = static_cast<float>(world.time().time);
        for (Renderable* item : items) item->Draw(r, view);
    }
    // Iterates over a copy, so an overlay may add or remove overlays while running. Such changes
    // show from the next frame; one removed midway still runs in this one.
    for (const Entry& e : std::vector<Entry>(overlays_)) e.fn(r);
    auto t1 = Clock::now();
    // Timed apart from the rest: submitSeconds_ covers this call alone, buildSeconds_ everything
    // before it. The statistics are read once it has returned.
    r.EndFrame();
    submitSeconds_ = std::chrono::duration<double>(Clock::now() - t1).count();
    buildSeconds_ = std::chrono::duration<double>(t1 - t0).count();
    stats_ = r.LastFrameStats();
    ++frames_;
}

}  // namespace engine
