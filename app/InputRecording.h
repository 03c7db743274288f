// InputRecording: the primary pointer's held state per physics step of one run, with what a
// replay needs to play the same run: seed, scene, build, whether the bot played, the save store
// as the run found it, the frame times the loop was fed, and the events the UI handed to its
// controls. Stored as a short text file:
//
//   cuffchase input 1
//   build 1a2b3c4
//   scene level0
//   seed 1
//   autoplay 1
//   save {"Player Data":{...}}  the save store at the start, one JSON object
//   dt 0.0166666675 2398      frame time, and how many frames in a row had it
//   start 0                   the frame in which a level left its start state (one per level)
//   hold 12 130               the pointer held from step 12 for 130 steps
//   ui 40 down 0.5 0.25 UIGame/AreaAdapter/PageMenu/MenuContent/ButtonShop
//   ui 46 up UIGame/...       in frame 46 the control got "up"; down gives where it was pressed
//   ui 46 click 1 UIGame/...  (fractions of the screen), click its click count, move a direction
//   steps 1998                physics steps in the run
//   end
//
// Lines come in that order; `dt`, `start`, `hold` and `ui` repeat, starts ascending, holds
// ascending and apart, UI events in the order they happened. Steps after the last one read as
// released. A recording without `start` lines (made before levels waited for their first hold)
// starts its level in the first frame. One without a `save` line was made before the UI was
// recorded: it replays against the data folder's save, and the window still clicks the UI.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class SaveStore;
class UISystem;
}  // namespace engine

namespace cuff {

// One event the UI handed to a control, and the control by its path (ControlPath).
struct UiEvent {
    long frame = 0;
    engine::PointerEventKind kind = engine::PointerEventKind::Click;
    engine::Vector2 at;  // down: where, in fractions of the screen (0..1, bottom-left origin)
    int clicks = 1;      // click: its click count
    engine::MoveDirection move = engine::MoveDirection::None;  // move: the direction
    std::string control;
    bool operator==(const UiEvent&) const = default;
};

struct InputRecording {
    std::string build;
    std::string scene;
    uint32_t seed = 0;
    bool autoplay = false;
    std::vector<std::pair<float, long>> frameDts;  // (frame time, frames in a row)
    std::vector<long> starts;                      // frames in which a level left its start state
    std::vector<std::pair<long, long>> holds;      // (first step, steps held)
    std::optional<std::string> save;               // the save store at the start, as JSON text
    std::vector<UiEvent> ui;
    long steps = 0;

    // Appending while a run records.
    void AddFrame(float dt);
    void AddStep(bool held);
    // Held at physics step `step` (0 = the first step of the run).
    bool HeldAt(long step) const;
    // Whether a level left its start state in frame `frame` (0-based); the first frame when the
    // recording has no starts at all.
    bool StartsAt(long frame) const;
    long Frames() const;
    // The frame time of frame `frame` (0-based); `fallback` past the recorded frames.
    float FrameDt(long frame, float fallback) const;

    // The store's keys and values as one JSON object, as `save` holds them.
    static std::string SaveText(const engine::SaveStore& store);

    std::string ToText() const;
    // False with the problem ("is empty", "line 3: ...") when text is no whole recording.
    static bool Parse(std::string_view text, InputRecording& out, std::string& problem);
    // False with one line naming the file and the problem.
    static bool Load(const std::filesystem::path& file, InputRecording& out, std::string& error);
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    bool Save(const std::filesystem::path& file, std::string& error) const;
    // Whether Save could write there (tries the file beside the target, and removes it).
    static bool CanWrite(const std::filesystem::path& file, std::string& error);
};

// This program's build, as recordings name it.
const char* BuildId();

// A UI element's stable name: the names from its root down, "/" between them, each followed by
// "[k]" when it is the k-th (k > 0) of its siblings with that name; "%", "/", "[" and line breaks
// in a name are written %XX. The same scene gives the same names in every run.
std::string ControlPath(const engine::GameObject& go);
// The element of that name in the world, or none.
engine::GameObject* FindControl(const engine::World& world, std::string_view path);

// Samples the pointer at the start of every physics step (what the crowd reads in that step), and
// notes the frame in which each level left its start state (the menu's first hold), which no step
// sees: the game's clock stands still until then. Watching a UI system, it notes every event that
// system hands to a control, in the frame it does.
class InputRecorder final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::Recording;
    explicit InputRecorder(InputRecording& into) : rec_(into) {}
    // Notes the events `ui` hands out from now on (ui must outlive the run's frames).
    void Watch(engine::UISystem& ui);
    void PollInput() override;
    void BeginFixedStep() override;
    // Notes a start made in the last frame of the run (no next frame polls it).
    void Finish();

private:
    void NoteStart(long frameOfStart);
    InputRecording& rec_;
    long frame_ = 0;
    const void* menu_ = nullptr;  // the start menu whose start is noted
};

// Sets the pointer from a recording at the start of every physics step; released past its end.
// In the frames a level left its start state it holds the pointer from the frame's start, so the
// level starts in the same frame as it did. Each frame's UI events go to the world's UI system,
// handed to their controls in that frame's turn; an event whose control is not there (a recording
// from another build) is skipped with a warning, the first one only.
class InputReplayer final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::InputDriver;
    explicit InputReplayer(const InputRecording& from, std::string file = {})
        : rec_(from), file_(std::move(file)) {}
    void PollInput() override;
    void BeginFixedStep() override;
    long skippedUiEvents() const { return skipped_; }

private:
    const InputRecording& rec_;
    std::string file_;  // named in the warning
    long step_ = 0;
    long frame_ = 0;
    size_t nextUi_ = 0;
    long skipped_ = 0;
    engine::Vector2 lastDown_;  // where the last press was, in screen pixels
};

}  // namespace cuff
