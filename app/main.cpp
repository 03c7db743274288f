// cuffchase: the game's executable.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/StartupClock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace {

// In a browser the page owns the loop: one frame per animation frame. The page is told of each
// frame with the game time (for its frame counter) and of the run's end with the exit code.
cuff::GameRun* gRun = nullptr;

void EndRun(int code) {
    EM_ASM({ if (Module.onRunEnd) Module.onRunEnd($0); }, code);
}

void BrowserFrame() {
    if (gRun->Frame()) {
        EM_ASM({ if (Module.onFrame) Module.onFrame($0); }, gRun->GameSeconds());
        return;
    }
    emscripten_cancel_main_loop();
    EndRun(gRun->Finish());
}

}  // namespace

int main(int argc, char** argv) {
    cuff::Options options;
    int exitCode = 0;
    if (!cuff::ParseCommandLine(argc, argv, options, exitCode)) {
        EndRun(exitCode);
        return exitCode;
    }
    gRun = new cuff::GameRun();  // lives as long as the page
    if (!gRun->Start(options)) {
        EndRun(gRun->ExitCode());
        return gRun->ExitCode();
    }
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    return 0;
}
#else
int main(int argc, char** argv) {
    engine::StartupClock::Begin();
    cuff::Options options;
    int exitCode = 0;
    if (!cuff::ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
    return cuff::RunGame(options);
}
#endif
