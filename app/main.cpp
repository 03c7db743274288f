// cuffchase: the game's executable.
#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    cuff::Options options;
    int exitCode = 0;
    if (!cuff::ParseCommandLine(argc, argv, options, exitCode)) return exitCode;
    return cuff::RunGame(options);
}
