// InputRecording: the primary pointer's held state per physics step of one run, with what a
// replay needs to play the same run: seed, scene, build, whether the bot played, and the frame
// times the loop was fed. Stored as a short text file:
//
//   cuffchase input 1
//   build 1a2b3c4
//   scene level0
//   seed 1
//   autoplay 1
//   dt 0.0166666675 2398      frame time, and how many frames in a row had it
//   start 0                   the frame in which a level left its start state (one per level)
//   hold 12 130               the pointer held from step 12 for 130 steps
//   steps 1998                physics steps in the run
//   end
//
// Lines come in that order; `dt`, `start` and `hold` repeat, starts ascending, holds ascending and
// apart. Steps after the last one read as released. A recording without `start` lines (made before
// levels waited for their first hold) starts its level in the first frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace cuff {

struct InputRecording {
    std::string build;
    std::string scene;
    uint32_t seed = 0;
    bool autoplay = false;
    std::vector<std::pair<float, long>> frameDts;  // (frame time, frames in a row)
    std::vector<long> starts;                      // frames in which a level left its start state
    std::vector<std::pair<long, long>> holds;      // (first step, steps held)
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

// Samples the pointer at the start of every physics step (what the crowd reads in that step), and
// notes the frame in which each level left its start state (the menu's first hold), which no step
// sees: the game's clock stands still until then.
class InputRecorder final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::Recording;
    explicit InputRecorder(InputRecording& into) : rec_(into) {}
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
// level starts in the same frame as it did.
class InputReplayer final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::InputDriver;
    explicit InputReplayer(const InputRecording& from) : rec_(from) {}
    void PollInput() override;
    void BeginFixedStep() override;

private:
    const InputRecording& rec_;
    long step_ = 0;
    long frame_ = 0;
};

}  // namespace cuff
