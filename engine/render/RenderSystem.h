// RenderSystem: draws the current world once per frame through the attached Renderer (none in
// headless runs, where Render() does nothing). For every enabled camera, lowest depth first: its
// clear (sky gradient, colour, depth only), the sun, ambient light, fog and the sun's shadow map
// from the scene's Light and RenderSettings, every enabled Renderable on an active object, their
// outlines, multisampled as the live PostProcessVolume's profile asks (else as the quality level
// does); then the post-processing of that volume; then the overlays (the UI and debug layers draw
// 2D through the same Renderer after the 3D passes), then the frame is shown.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/LightingParams.h"
#include "engine/render/PostProcessParams.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Renderer;

class RenderSystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Render;
    using Overlay = std::function<void(Renderer&)>;

    // The world's render system (made on first use, detached).
    static RenderSystem& Of(World& world);
    static RenderSystem& Get();  // the current world's
    explicit RenderSystem(World* world = nullptr) : world_(world) {}

    // The renderer must outlive the attachment; null detaches.
    void Attach(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }

    // 2D drawing after the 3D passes and post-processing, lower order first. Returns an id to remove it.
    int AddOverlay(Overlay overlay, int order = 0);
    void RemoveOverlay(int id);

    void Render() override;

    // What the last frame was drawn with (for tests and the debug overlay).
    const LightingParams& lastLighting() const { return lighting_; }
    const PostProcessParams& lastPostProcess() const { return post_; }
    const FrameStats& lastStats() const { return stats_; }
    int framesRendered() const { return frames_; }
    // CPU seconds of the last frame: walking the cameras and renderables into the renderer's queues,
    // and the renderer's flush (sorting, instance upload, GL calls; a software GL also transforms
    // vertices inside these calls).
    double lastBuildSeconds() const { return buildSeconds_; }
    double lastSubmitSeconds() const { return submitSeconds_; }

    // The scene's light rig as the renderer takes it, from the world's components and the quality
    // level (level 0 draws no shadows). Needs no renderer.
    static LightingParams GatherLighting(World& world);
    static LightingParams GatherLighting();  // the current world's

private:
    struct Entry {
        int id, order;
        Overlay fn;
    };
    World* world_ = nullptr;  // null: the current world (a system made without one)
    Renderer* renderer_ = nullptr;
    std::vector<Entry> overlays_;
    int nextOverlay_ = 1;
    LightingParams lighting_;
    PostProcessParams post_;
    FrameStats stats_;
    int frames_ = 0;
    double buildSeconds_ = 0, submitSeconds_ = 0;
};

}  // namespace engine
