// DebugOverlay: a Dear ImGui context drawn through the Renderer's 2D layer, for development tools.
// The overlay only shows: it takes no input, so the game's one pointer stays the game's.
//
//   overlay.NewFrame(width, height, dt);   // then any ImGui:: calls
//   overlay.Render(renderer);              // inside the renderer's open frame (an overlay callback)
//
// One overlay at a time owns the ImGui context (ImGui keeps it process-wide).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"

struct ImDrawData;
struct ImGuiContext;

namespace engine {

class Renderer;

class DebugOverlay {
public:
    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // Starts an ImGui frame for a target of width x height pixels; dt in seconds (real time).
    void NewFrame(int width, int height, float dt);
    // Ends the frame and queues its triangles into r's 2D layer (the font texture is made on first use).
    void Render(Renderer& r);
    // Triangles of the last Render, for tests.
    int lastTriangles() const { return lastTriangles_; }

private:
    void Queue(const ImDrawData& data, Renderer& r);

    ImGuiContext* context_ = nullptr;
    Renderer* fontOwner_ = nullptr;
    int fontTexture_ = 0;
    bool inFrame_ = false;
    int lastTriangles_ = 0;
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
