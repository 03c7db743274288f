// DebugOverlay: ImGui's draw lists become 2D-layer triangles, one clip rectangle per command.
#include "engine/render/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {

// Runs an ImGui context and turns its finished draw lists into clipped triangles on a Renderer's
// 2D layer. NewFrame opens a frame and Render closes it: Render uploads the font atlas when it
// meets a different renderer, then hands the draw data to Queue, which converts coordinates and
// colours. inFrame_ links the two, so a Render without a preceding NewFrame returns at once. Each
// entry point makes context_ current first, because ImGui works on one global context.
DebugOverlay::DebugOverlay() {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    io.BackendRendererName = "cuffchase-2d";
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.Colors[ImGuiCol_WindowBg].w = 0.78f;
}

DebugOverlay::~DebugOverlay() {
    // The texture belongs to the renderer that created it, so that renderer must still be alive
    // here.
    if (fontOwner_ && fontTexture_) fontOwner_->DestroyTexture(fontTexture_);
    ImGui::DestroyContext(context_);
}

void DebugOverlay::NewFrame(int width, int height, float dt) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // A minimised window can report zero size; the display is kept at least 1 x 1.
    io.DisplaySize = ImVec2(float(std::max(width, 1)), float(std::max(height, 1)));
    // ImGui requires a positive time step after the first frame, so a zero or negative dt counts
    // as a 60 Hz frame.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    // Until the first Render the atlas has no texture; building it here keeps NewFrame legal.
    if (!io.Fonts->IsBuilt()) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ImGui::NewFrame();
    inFrame_ = true;
}

void DebugOverlay::Render(Renderer& r) {
    if (!inFrame_) return;
    inFrame_ = false;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    if (fontOwner_ != &r) {
        // ImGui's rows go up as they are: texture row 0 is ImGui's v = 0, so its uvs need no flip.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        if (fontOwner_ && fontTexture_) fontOwner_->DestroyTexture(fontTexture_);
        fontTexture_ = r.CreateTexture(w, h, pixels);
        fontOwner_ = &r;
        // The int handle travels through ImGui as an ImTextureID; Queue casts it back the same
        // way.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    }
    ImGui::Render();
    Queue(*ImGui::GetDrawData(), r);
}

void DebugOverlay::Queue(const ImDrawData& data, Renderer& r) {
    lastTriangles_ = 0;
    const float height = data.DisplaySize.y;
    for (int li = 0; li < data.CmdListsCount; ++li) {
        const ImDrawList* list = data.CmdLists[li];
        // ImGui measures from the top-left, y down; the 2D layer from the bottom-left, y up.
        vertices_.resize(size_t(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            ImU32 c = v.col;
            vertices_[size_t(i)] = Vertex2D{{v.pos.x, height - v.pos.y},
                                            {v.uv.x, v.uv.y},
                                            Color{float((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
                                                  float((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
                                                  float((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f,
                                                  float((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f}};
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // Indices count from the command's own vertex offset, while the whole list's vertices
            // are passed to each draw, so VtxOffset is added back.
            indices_.resize(cmd.ElemCount);
            for (unsigned int e = 0; e < cmd.ElemCount; ++e)
                indices_[e] = uint32_t(list->IdxBuffer[int(cmd.IdxOffset + e)]) + cmd.VtxOffset;
            const ImVec4& c = cmd.ClipRect;
            // ClipRect holds left, top, right, bottom with y down, so bottom gives the minimum. At
            // height 720, a clip from y 100 to 300 becomes 420 to 620.
            r.Push2DClip(Rect::MinMaxRect(c.x, height - c.w, c.z, height - c.y));
            r.Draw2DTriangles(vertices_, indices_, int(reinterpret_cast<intptr_t>(cmd.TextureId)));
            r.Pop2DClip();
            lastTriangles_ += int(cmd.ElemCount / 3);
        }
    }
}

}  // namespace engine
