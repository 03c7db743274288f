// Options: what the command line asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cuff {

struct Options {
    bool headless = false;
    bool autoplay = false;
    long frames = -1;       // stop after this many frames (-1: no limit)
    double seconds = -1;    // stop after this much game time (-1: no limit)
    bool untilSuccess = false;
    std::string scene;      // build-list name or a FILE.json; empty: build scene 0
    std::optional<uint32_t> seed;
    std::string dataDir;    // empty: $XDG_DATA_HOME/cuffchase
    std::string screenshot;
    std::string report;     // a file, or "-" for stdout
    int width = 540, height = 960;
    std::string quality;    // a quality level's name for this run; empty: the saved choice
    bool sizeGiven = false;  // --size was given (a simulated device otherwise picks its own shape)
    bool dev = false;
    std::string simDevice;
    std::string record, replay;
    std::string assets;     // the assets folder
    std::string socialSdk;  // "fail" makes the social SDK fail to initialise
    std::string startupTimes;  // a file, or "-" for stdout: when each start-up phase ended
};

// Parses argv; on --help prints and returns 0 via exitCode; on bad arguments prints one line and
// sets exitCode to 2. Returns true when the game should run.
bool ParseCommandLine(int argc, char** argv, Options& out, int& exitCode);

}  // namespace cuff
