// GameApp: one run of the game, from the command line's options to the exit code.
#pragma once

#include <filesystem>
#include <memory>

#include "app/Options.h"

namespace cuff {

// 0 on a normal end, 3 on a data or load error (one line naming the file and the problem).
int RunGame(const Options& options);

// One run taken step by step, for a host that owns the loop (a browser calls Frame once per
// animation frame); RunGame is Start, Frame until it says stop, then Finish.
class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Set-up and the first scene. False when the run ends before its first frame (ExitCode says how).
    bool Start(const Options& options);
    // One frame, then the stop conditions: false once the run is over.
    bool Frame();
    // The screenshot, the recording and the report; returns the exit code.
    int Finish();
    int ExitCode() const;
    // Game time so far (scaled: it stands still while the game is paused or hidden).
    double GameSeconds() const;

private:
    struct State;
    std::unique_ptr<State> s;
};

// Every component and asset type the data files may name.
void RegisterAllTypes();

// The assets folder a run reads: --assets, else $CUFFCHASE_ASSETS, else the one built in.
std::filesystem::path AssetRoot(const Options& o);

}  // namespace cuff
