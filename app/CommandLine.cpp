// The command line (CLI11 lives in this translation unit only: it is slow to compile).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/io/SceneLoader.h"
#include "engine/ui/SimulatedDevice.h"

namespace cuff {

namespace {
// CLI11's stock range check prints the whole double range; say it plainly instead.
CLI::Validator NotNegative() {
    // CLI11 takes an empty string from the function as accepted, and other text as the error to
    // show.
    return CLI::Validator(
        [](std::string& s) -> std::string {
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            // A non-zero *end means text was left over, as in "5s". Written as !(v >= 0), the test
            // also turns away NaN, which compares false with everything.
            if (s.empty() || *end || !(v >= 0)) return "must be a number >= 0, got \"" + s + "\"";
            return {};
        },
        "N>=0");
}
// A count: digits only, within range. CLI11's own conversion would take "010" as octal, and a
// number too big for it as the largest one, so the text is checked and normalised first.
CLI::Validator CountNotNegative() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left
            // by an earlier call would make a good number fail.
            errno = 0;
            char* end = nullptr;
            long long v = std::strtoll(s.c_str(), &end, 10);
            // The first character must be a digit because strtoll itself would skip leading spaces
            // and take a sign, as in " 5" or "+5". The test against long matters where long is
            // narrower than long long.
            if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0])) || *end || errno == ERANGE ||
                v > std::numeric_limits<long>::max())
                return "must be a whole number from 0 to " +
                       std::to_string(std::numeric_limits<long>::max()) + ", got \"" + s + "\"";
            // s is the option's own text, so CLI11 goes on to convert what is written here: "010"
            // is read in base 10 as 10 and handed on as "10".
            s = std::to_string(v);
            return {};
        },
        "N>=0");
}
}  // namespace

// Returns true when the run may start. On false the caller must stop with exitCode, which is
// CLI11's own code after --help and 2 for a bad command line. CLI11 fills o first and the checks
// that need more than one option or an engine table come after, so o may be partly filled when
// this fails.
bool ParseCommandLine(int argc, char** argv, Options& o, int& exitCode) {
    CLI::App app{"Cuff Chase: chase, cuff and cage the runaways. Hold the pointer to speed up or dive."};
    std::string size;
    // -1 is outside the range --seed accepts, so it still means "not given" after parsing and
    // o.seed is left as it was.
    long long seed = -1;
    app.add_flag("--headless", o.headless, "No window, no audio device; fixed frame time");
    app.add_flag("--autoplay", o.autoplay, "A built-in bot holds and releases the pointer");
    // This has to be transform, not check: only a transform passes the validator's rewritten text
    // on to the conversion.
    app.add_option("--frames", o.frames, "Stop after N frames")->transform(CountNotNegative());
    app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(NotNegative());
    app.add_flag("--until-success", o.untilSuccess, "Stop when the success page opens");
    app.add_option("--scene", o.scene, "Scene to start: a build-list name or a FILE.json");
    // The upper bound is the largest 32-bit unsigned value, so the cast to uint32_t further down
    // loses nothing.
    app.add_option("--seed", seed, "Random seed")->check(CLI::Range(0LL, 4294967295LL));
    app.add_option("--data-dir", o.dataDir, "Folder of the save store and the analytics log");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to FILE.png");
    app.add_option("--report", o.report, "Write a JSON summary to FILE, or - for stdout");
    app.add_option("--size", size, "Window size WxH (default 540x960)");
    // The option is kept so that its count can tell a name the player typed from the default
    // already in o.quality.
    CLI::Option* quality =
        app.add_option("--quality", o.quality, "Graphics quality for this run: Low, Medium, High or Ultra");
    app.add_flag("--dev", o.dev, "Development mode: debug overlay, simulated devices");
    app.add_option(
        "--sim-device", o.simDevice,
        "Simulate a phone's notch, corners and safe area (with --dev): " + engine::SimulatedDeviceNames());
    app.add_option(
        "--record", o.record,
        "Record the pointer per physics step, the UI events per frame and the starting save to FILE");
    app.add_option("--replay", o.replay, "Replay a recorded run (its seed, scene, save and input) from FILE");
    app.add_option("--assets", o.assets, "The assets folder");
    app.add_option("--startup-times", o.startupTimes,
                   "Write when each start-up phase ended (ms since main) to FILE, or - for stdout");
    app.add_option("--social-sdk", o.socialSdk, "Social SDK behaviour: 'fail' makes initialisation fail")
        ->check(CLI::IsMember({"ok", "fail"}));
    try {
        // --help also leaves parse by an exception, and CallForHelp is a kind of ParseError, so
        // its handler has to stand first or help would be reported as an error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The scenes --scene takes by name are the build list's, read from the assets in use.
        try {
            std::string names;
            for (const std::string& n : engine::BuildList::Load(AssetRoot(o)).scenes) names += "\n  " + n;
            app.footer("Scenes of the build list (--scene NAME):" + names);
        } catch (const engine::LoadError& error) {
            app.footer(std::string("Scenes of the build list: unavailable (") + error.what() + ")");
        }
        // exit prints the help with its footer, so the footer must be set by now.
        exitCode = app.exit(e);
        return false;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cuffchase: %s (see --help)\n", e.what());
        exitCode = 2;
        return false;
    }
    if (seed >= 0) o.seed = static_cast<uint32_t>(seed);
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The fourth conversion is there to fail: "540x960" fills three fields, while "540x960px"
        // fills four and "540" only one, and both are refused.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
            w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "cuffchase: --size must be WxH, each 64..8192 (got \"%s\")\n", size.c_str());
            exitCode = 2;
            return false;
        }
        o.width = w;
        o.height = h;
        // Start-up gives a simulated phone's shape to the window only while this is false.
        o.sizeGiven = true;
    }
    if (!o.simDevice.empty() && !engine::FindSimulatedDevice(o.simDevice)) {
        std::fprintf(stderr, "cuffchase: --sim-device: unknown device \"%s\"; one of: %s\n",
                     o.simDevice.c_str(), engine::SimulatedDeviceNames().c_str());
        exitCode = 2;
        return false;
    }
    // Only a typed name is checked, and it must match a table entry exactly, including case.
    if (quality->count() > 0) {
        const auto& names = engine::QualitySettings::names();
        if (std::find(names.begin(), names.end(), o.quality) == names.end()) {
            std::string list;
            for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
            std::fprintf(stderr, "cuffchase: --quality must be one of %s (got \"%s\")\n", list.c_str(),
                         o.quality.c_str());
            exitCode = 2;
            return false;
        }
    }
    // GameRun::Start looks the device up in development mode only, so without --dev the option
    // would do nothing.
    if (!o.simDevice.empty() && !o.dev) {
        std::fprintf(stderr, "cuffchase: --sim-device needs --dev\n");
        exitCode = 2;
        return false;
    }
    // GameRun::Start replaces o.autoplay with the recording's own value, so the flag would be lost
    // without a word.
    if (!o.replay.empty() && o.autoplay) {
        std::fprintf(
            stderr,
            "cuffchase: --autoplay and --replay cannot be used together (a replay plays its own input)\n");
        exitCode = 2;
        return false;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        std::fprintf(stderr, "cuffchase: --record and --replay cannot be used together\n");
        exitCode = 2;
        return false;
    }
    exitCode = 0;
    return true;
}

}  // namespace cuff
