// The development overlay's numbers.
#include "app/DevOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace cuff {

namespace {
// Measures the time between draws, gathers figures from the world, its systems and the crowd, and
// lays them out in one ImGui window that is then handed to the renderer. The app calls
// SetUiSeconds before Draw in each frame. Draw runs inside the render phase, so the UI's and the
// overlay's own times are carried over from the previous draw to be set against phase times
// already complete.
double Ms(double seconds) { return seconds * 1000.0; }
}  // namespace

void DevOverlay::Draw(Renderer& r) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // A default time point means there was no earlier draw; without this test the first frame time
    // would be counted from the clock's epoch.
    if (last_ != Clock::time_point{}) {
        frameSeconds_ = std::chrono::duration<double>(start - last_).count();
        // Each new frame weighs a tenth: after a steady 16 ms, one frame of 26 ms shows as 17 ms.
        // The first is taken whole, so the figure does not climb from zero.
        smoothed_ = smoothed_ > 0 ? smoothed_ * 0.9 + frameSeconds_ * 0.1 : frameSeconds_;
    }
    last_ = start;

    const int w = r.Width(), h = r.Height();
    imgui_.NewFrame(w, h, float(frameSeconds_));
    // Top-left of the safe area, in ImGui's top-left coordinates.
    Rect safe = Screen::safeArea();
    // The safe area is in Screen units, which may differ from the renderer's pixels; a Screen
    // without a size scales by 1 instead of dividing by zero.
    float sx = Screen::width() > 0 ? float(w) / float(Screen::width()) : 1.0f;
    float sy = Screen::height() > 0 ? float(h) / float(Screen::height()) : 1.0f;
    // Screen's y runs upwards, so the top edge is yMax: with a height of 960, a yMax of 900 and a
    // scale of 1, the window starts at 960 - 900 + 6 = 66.
    ImGui::SetNextWindowPos(ImVec2(safe.x * sx + 6, float(h) - safe.yMax() * sy + 6));
    ImGui::SetNextWindowBgAlpha(0.72f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoTitleBar;
    if (ImGui::Begin("dev", nullptr, flags)) {
        ImGui::Text("%.2f ms  %.0f fps", Ms(smoothed_), smoothed_ > 0 ? 1.0 / smoothed_ : 0.0);
        const FramePhaseTimes& t = world_.lastPhaseTimes();
        // The render phase holds the UI and this overlay; submit is what is left of it.
        double submit = std::max(0.0, t.render - lastUiSeconds_ - ownSeconds_);
        if (ImGui::BeginTable("phases", 2, ImGuiTableFlags_SizingFixedFit)) {
            auto Row = [](const char* name, double seconds) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(name);
                ImGui::TableNextColumn();
                ImGui::Text("%6.2f ms", Ms(seconds));
            };
            Row("physics", t.physics);
            Row("fixed update", t.fixedUpdate);
            Row("update", t.update);
            Row("routines", t.routines);
            Row("tweens", t.transitions);
            Row("late update", t.lateUpdate);
            Row("render submit", submit);
            Row("UI", lastUiSeconds_);
            // EndTable may be called only when BeginTable returned true.
            ImGui::EndTable();
        }
        ImGui::Separator();
        ImGui::Text("fixed steps %d", t.fixedSteps);
        ImGui::Text("draw calls  %d", RenderSystem::Get().lastStats().drawCalls);
        ImGui::Text("objects     %zu", world_.ObjectCount());
        if (auto* physics = world_.GetSystem<PhysicsSystem>()) {
            ImGui::Text("bodies      %zu", physics->bodyCount());
            ImGui::Text("contacts    %zu", physics->physicsWorld().Contacts().size());
        }
        if (auto* tweens = world_.GetSystem<TweenSystem>())
            ImGui::Text("tweens      %d", tweens->service().Count());
        if (auto* audio = world_.GetSystem<AudioSystem>())
            ImGui::Text("voices      %zu", audio->voiceCount());
        if (PlayersMove* crowd = PlayersMove::instance.get()) {
            ImGui::Separator();
            ImGui::Text("crowd  %s  hp %d  shield %d", EnumName(crowd->Kind()).c_str(), crowd->Hp(), crowd->HuDun());
            // The distance is along z only: a target at 30 with the crowd at 18 shows 12.0 m, and
            // one behind the crowd shows a negative figure.
            if (EnemyMove* target = crowd->minEnemy.get())
                ImGui::Text("target %s  %.1f m", target->gameObject()->name().c_str(),
                            target->transform().position().z - crowd->transform().position().z);
            else
                ImGui::TextUnformatted("target none");
        }
    }
    // Unlike EndTable, End must be called even when Begin returned false.
    ImGui::End();
    imgui_.Render(r);
    // Saved only after the rows are built, because uiSeconds_ already holds this frame's time
    // while they show the previous one's.
    lastUiSeconds_ = uiSeconds_;
    ownSeconds_ = std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace cuff
