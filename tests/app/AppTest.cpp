// The executable's contract: exit codes for bad arguments and bad data, the demo scenes end to end,
// the scene list in --help, and the report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Report.h"
#include "engine/core/Log.h"
#include "support/TempAssets.h"

using cuff::Options;

namespace {
// Folds both outcomes into one number: -1 when the parser lets the run go on, otherwise the exit
// code it set. A parser that stopped the run without setting a code would also give -1, because
// code starts there. The error text is captured and dropped, so tests that check the wording call
// the parser themselves.
int Parse(std::vector<std::string> args, Options& o) {
    // The parser gets an argv laid out as main's, with the program name first. The insert has to
    // come before the pointers are taken, as it may move the strings.
    args.insert(args.begin(), "cuffchase");
    std::vector<char*> argv;
    // argv only borrows the characters that args owns, so args must keep its size and contents
    // until the parser has returned.
    for (auto& a : args) argv.push_back(a.data());
    int code = -1;
    testing::internal::CaptureStderr();
    bool run = cuff::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, code);
    testing::internal::GetCapturedStderr();
    return run ? -1 : code;
}
}  // namespace

TEST(App, BadArgumentsExitWithTwo) {
    // The rows cover values that are not numbers, negative ones, a size with a part left out, an
    // unknown option, names outside a fixed list, and two options that exclude each other though
    // both have a value.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "x"},         {"--seconds", "-1"},
        {"--size", "12"},          {"--size", "540x"},
        {"--seed", "-5"},          {"--bogus"},
        {"--sim-device", "notch"}, {"--record", "a", "--replay", "b"},
        {"--social-sdk", "maybe"}, {"--quality", "high"},
        {"--quality", ""}};
    // A fresh Options for each row keeps a value stored before the refusal out of the next row.
    for (const auto& args : bad) {
        Options o;
        EXPECT_EQ(Parse(args, o), 2) << args[0];
    }
    // The counterpart to the refusals: a parser that turned everything down would pass the loop
    // above but fail here. 300x600 must give a width of 300, and the seed and quality must arrive
    // as written.
    Options o;
    EXPECT_EQ(
        Parse({"--headless", "--frames", "3", "--size", "300x600", "--seed", "9", "--quality", "Ultra"}, o),
        -1);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.seed.value(), 9u);
    EXPECT_EQ(o.quality, "Ultra");
}

// A frame count is read as written: in decimal, and never silently cut to the largest count.
TEST(App, FrameCountsAreDecimalAndWithinRange) {
    // "010" must be 10, not the octal 8, and "0x10" is refused rather than read as 16. Twenty
    // nines are beyond a 64-bit count, where a clamping conversion would hand back the largest
    // value. "1e3" must not pass as 1 with its tail ignored. Zero is a valid count.
    struct Case {
        const char* text;
        long frames;  // -1: a bad argument
    } cases[] = {{"010", 10}, {"0", 0}, {"99999999999999999999", -1}, {"1e3", -1}, {"0x10", -1}};
    for (const Case& c : cases) {
        Options o;
        int code = Parse({"--frames", c.text}, o);
        // After a refusal only the exit code is checked; o.frames has no promised value then.
        if (c.frames < 0) {
            EXPECT_EQ(code, 2) << c.text;
        } else {
            EXPECT_EQ(code, -1) << c.text;
            EXPECT_EQ(o.frames, c.frames) << c.text;
        }
    }
}

// Parse drops the error text, which is the very thing checked here, so the parser is called
// directly.
TEST(App, ABadQualityNameListsTheNames) {
    std::vector<std::string> args = {"cuffchase", "--quality", "Best"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    int code = -1;
    // Googletest allows one open capture per stream, so it begins just before the call and is
    // closed by reading it just after.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cuff::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, code));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("--quality must be one of Low, Medium, High, Ultra (got \"Best\")"), std::string::npos)
        << err;
}

TEST(App, EveryDemoSceneRunsHeadlessWithoutAWarningAndWritesAReport) {
    for (const char* scene : {"demo_ropes", "demo_particles", "demo_walk"}) {
        // A new folder for each scene keeps saved progress from reaching the next run, and makes
        // sure the report read below is not left over from the scene before.
        test::TempAssets tmp;
        Options o;
        o.headless = true;
        o.frames = 300;
        o.seed = 3;
        o.assets = CUFF_ASSET_DIR;
        o.scene = scene;
        o.dataDir = (tmp.root() / "data").string();
        o.report = (tmp.root() / "report.json").string();
        // Has to exist before RunGame so that start-up messages are collected as well.
        engine::ScopedLogCapture log;
        // Stops the test on failure, since the lines below read a report that a failed run may not
        // have written.
        ASSERT_EQ(cuff::RunGame(o), 0) << scene;
        // Levels compare by severity: whatever is below Warning passes, while a Warning itself
        // already fails the test.
        for (const auto& [level, line] : log.sink().lines)
            EXPECT_LT(level, engine::LogLevel::Warning) << scene << ": " << line;
        std::string report = test::ReadFile(o.report);
        // These are plain text searches, so they also depend on the single space the report puts
        // after a colon.
        EXPECT_NE(report.find("\"frames\": 300"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("\"scene\": \"") + scene + "\""), std::string::npos) << report;
        EXPECT_NE(report.find("\"seed\": 3"), std::string::npos) << report;
    }
}

TEST(App, HelpListsTheBuildListsScenes) {
    std::vector<std::string> args = {"cuffchase", "--help"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    // The help text takes its scene names from the build list in this folder, so the folder must
    // be set before parsing.
    o.assets = CUFF_ASSET_DIR;
    int code = -1;
    testing::internal::CaptureStdout();
    // False means only that no game is to be run. For --help the code is 0, so a caller has to
    // look at the code to tell this from an error.
    EXPECT_FALSE(cuff::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, code));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    // Matches the heading, the two-space indent and the order of the names as one piece.
    // Reordering these scenes in build.json, or putting one between them, means changing this text
    // too.
    EXPECT_NE(out.find("Scenes of the build list (--scene NAME):\n  level0\n  demo_ropes\n  demo_particles\n "
                       " demo_walk"),
              std::string::npos)
        << out;
}

// Three runs share one folder, and each gets a step further: no build list, then a list naming a
// scene without a file, then a scene with a field that Spinner does not have. One capture spans
// them, so err holds the messages of the three runs together.
TEST(App, BadDataExitsWithThree) {
    test::TempAssets tmp;
    Options o;
    o.headless = true;
    o.frames = 1;
    o.assets = tmp.root().string();
    o.dataDir = (tmp.root() / "data").string();
    testing::internal::CaptureStderr();
    int missingBuildList = cuff::RunGame(o);
    tmp.Write("build.json", R"({"scenes": ["main"]})");
    int missingScene = cuff::RunGame(o);
    tmp.Write("scenes/main.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "speed": 1}]}]})");
    int badField = cuff::RunGame(o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missingBuildList, 3);
    EXPECT_EQ(missingScene, 3);
    EXPECT_EQ(badField, 3);
    EXPECT_NE(err.find("build.json: cannot be read"), std::string::npos) << err;
    EXPECT_NE(err.find("main.json: A: Spinner.speed: unknown field"), std::string::npos) << err;
}

TEST(App, SimulatedDevicesAreNamedInHelpAndAnUnknownOneListsThem) {
    // One string is compared with both the help and the error, which ties the two lists to the
    // same names in the same order.
    const std::string names = "iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR, iPhone14Pro, Pixel7";
    // Works as Parse does, but hands back both streams: help is expected on stdout, refusals on
    // stderr.
    auto Run = [](std::vector<std::string> args, Options& o, std::string& out, std::string& err) {
        args.insert(args.begin(), "cuffchase");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        int code = -1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool run = cuff::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, code);
        err = testing::internal::GetCapturedStderr();
        out = testing::internal::GetCapturedStdout();
        return run ? -1 : code;
    };
    std::string out, err;
    Options help;
    EXPECT_EQ(Run({"--help"}, help, out, err), 0);
    EXPECT_NE(out.find(names), std::string::npos) << out;
    Options unknown;
    // --dev is given so that the unknown name is the reason for the refusal. The next case turns
    // this round, with a known name and no --dev.
    EXPECT_EQ(Run({"--dev", "--sim-device", "Nokia3310"}, unknown, out, err), 2);
    EXPECT_NE(err.find("unknown device \"Nokia3310\"; one of: " + names), std::string::npos) << err;
    Options noDev;
    EXPECT_EQ(Run({"--sim-device", "iPhoneX"}, noDev, out, err), 2);
    EXPECT_NE(err.find("--sim-device needs --dev"), std::string::npos) << err;
    Options ok;
    EXPECT_EQ(Run({"--dev", "--sim-device", "Pixel7"}, ok, out, err), -1);
    EXPECT_EQ(ok.simDevice, "Pixel7");
    // Choosing a simulated device must not count as the user having given --size.
    EXPECT_FALSE(ok.sizeGiven);
}

TEST(App, ABrokenTermsFileIsADataError) {
    test::TempAssets tmp;
    Options o;
    o.headless = true;
    o.frames = 1;
    o.assets = tmp.root().string();
    o.dataDir = (tmp.root() / "data").string();
    // The term is a number where text is needed. The folder has no build.json either, which would
    // also end in 3, so the message checked below is what shows that the terms file was the cause.
    tmp.Write("localization.json", R"({"languages": {"English": {"Tip/Hold": 3}}})");
    testing::internal::CaptureStderr();
    int code = cuff::RunGame(o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 3);
    EXPECT_NE(err.find("localization.json: term \"Tip/Hold\" in \"English\" must be a string"),
              std::string::npos)
        << err;
}

TEST(App, DataThatOnceCrashedOrHungExitsWithThreeAndOneLine) {
    test::TempAssets tmp;
    tmp.Write("build.json", R"({"scenes": ["main"]})");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A loader
    // that opened the path before looking at its type would hang the test instead of failing it.
    const std::filesystem::path fifo = tmp.root() / "scenes" / "pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        const char* scene;  // text of scenes/main.json, or nullptr for the FIFO as --scene
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         "main.json: not valid JSON: number overflow"},
        {R"({"settings": {"fixedStep": 1e-30}, "objects": []})",
         "main.json: settings: fixedStep: expected a step"},
        {R"({"objects": [{"name": "A\u001b[2J", "bad": 1}]})", "main.json: A\\x1b[2J: unknown key 'bad'"},
        {nullptr, "pipe.json: is not a regular file (a FIFO)"},
    };
    for (const Case& c : cases) {
        Options o;
        o.headless = true;
        o.frames = 1;
        o.assets = tmp.root().string();
        o.dataDir = (tmp.root() / "data").string();
        // In the FIFO row main.json still holds the previous row's text, but the scene option
        // points the run elsewhere.
        if (c.scene)
            tmp.Write("scenes/main.json", c.scene);
        else
            o.scene = fifo.string();
        testing::internal::CaptureStderr();
        int code = cuff::RunGame(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // One newline in total means one message that ends its line: neither a second complaint
        // nor a line break taken from the data.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// What the caller asked to keep (a report, a picture, a recording, the progress) either is kept or
// the run says so: one line and a non-zero exit, found before the run where it can be. Nothing in
// the way (a FIFO, a file) is replaced.
TEST(App, OutputsAndADataFolderThatCannotBeKeptFailInOneLine) {
    test::TempAssets tmp;
    tmp.Write("build.json", R"({"scenes": ["main"]})");
    tmp.Write("scenes/main.json", R"({"objects": []})");
    // Doubles as the "data folder" of two rows; its single letter is read back at the end to show
    // that it was left alone.
    const std::filesystem::path plain = tmp.Write("plain.txt", "x");
    const std::filesystem::path fifo = tmp.root() / "pipe.input";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Each row changes one option of an otherwise good run. Code 2 is an option refused, 3 is
    // unusable data, and 1 is an output that failed while being written: /dev/full opens normally
    // and only the write reports a full disk. /dev/zero never ends, so reading it whole would not
    // finish without a size limit.
    struct Case {
        const char* name;
        std::function<void(Options&)> set;
        int code;
        std::string said;
    } cases[] = {
        {"report on a full disk", [](Options& o) { o.report = "/dev/full"; }, 1,
         "cannot write the report to /dev/full (No space left on device)"},
        {"start-up times on a full disk", [](Options& o) { o.startupTimes = "/dev/full"; }, 1,
         "cannot write the start-up times to /dev/full (No space left on device)"},
        {"report into a folder", [&](Options& o) { o.report = tmp.root().string(); }, 2,
         "--report " + tmp.root().string() + ": cannot be written (is a folder)"},
        {"screenshot without a picture", [&](Options& o) { o.screenshot = (tmp.root() / "s.png").string(); },
         2, "--screenshot needs a picture, and --headless draws none"},
        {"recording over a FIFO", [&](Options& o) { o.record = fifo.string(); }, 2,
         "--record " + fifo.string() + ": is not a regular file"},
        {"data folder that is a file", [&](Options& o) { o.dataDir = plain.string(); }, 2,
         "--data-dir " + plain.string() + ": is not a folder"},
        {"data folder below a file", [&](Options& o) { o.dataDir = (plain / "data").string(); }, 2,
         "--data-dir " + (plain / "data").string() + ": cannot be created (Not a directory)"},
        {"endless recording", [](Options& o) { o.replay = "/dev/zero"; }, 3,
         "/dev/zero: is too large for a recording"},
    };
    for (const Case& c : cases) {
        Options o;
        o.headless = true;
        o.frames = 2;
        o.seed = 1;
        o.assets = tmp.root().string();
        o.dataDir = (tmp.root() / "data").string();
        // Applied after the defaults, since some rows replace one of them, such as dataDir.
        c.set(o);
        testing::internal::CaptureStderr();
        int code = cuff::RunGame(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.name << ": " << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    }
    // Writing to a temporary file and renaming it over the target would leave a regular file here,
    // even if the run had reported an error.
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the recording was renamed over the FIFO";
    EXPECT_EQ(test::ReadFile(plain), "x");
}

TEST(App, AReportToAFullStdoutIsAFailure) {
    // Text still waiting in the buffer would otherwise go to /dev/full and be lost, and could
    // cause the failure before the call under test.
    std::fflush(stdout);
    // Keeps a second descriptor on the real stdout, the only way back to it once dup2 has
    // redirected the first.
    const int saved = dup(STDOUT_FILENO);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    dup2(full, STDOUT_FILENO);
    testing::internal::CaptureStderr();
    // Three bytes fit in the stdio buffer, so the full disk shows only when they are flushed. The
    // function has to flush before it answers, or it would return true here.
    const bool written = cuff::WriteTextOutput("-", "{}\n", "the report to ");
    std::string err = testing::internal::GetCapturedStderr();
    // Restored before the checks, because googletest prints its failures to stdout.
    dup2(saved, STDOUT_FILENO);
    close(full);
    close(saved);
    // The failed write leaves the stream's error flag set, and later code that tests stdout for
    // errors would see it.
    std::clearerr(stdout);
    EXPECT_FALSE(written);
    EXPECT_NE(err.find("cannot write the report to stdout (No space left on device)"), std::string::npos)
        << err;
}

// The templates the game makes its services from on first use: without one the run cannot keep
// progress or play a sound, so it ends as any broken data does, not with a line every frame.
TEST(App, AMissingServiceTemplateIsADataErrorInOneLine) {
    for (const char* name : {"SYS Data Manager", "SYS Audio Manager", "SYS Haptic Manager"}) {
        test::TempAssets tmp;
        // Works on a full copy because a template is deleted next, which must not happen in the
        // real asset folder.
        std::filesystem::copy(
            CUFF_ASSET_DIR, tmp.root(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::filesystem::path file = tmp.root() / "resources" / (std::string(name) + ".json");
        // remove returns false if there was nothing to delete, so a renamed template stops the
        // test here.
        ASSERT_TRUE(std::filesystem::remove(file)) << file;
        Options o;
        o.headless = true;
        // The services are made on first use, so the bot has to play for the run to ask for them.
        o.autoplay = true;
        o.frames = 120;
        o.seed = 1;
        o.assets = tmp.root().string();
        o.dataDir = (tmp.root() / "data").string();
        testing::internal::CaptureStderr();
        int code = cuff::RunGame(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3) << name << ": " << err.substr(0, 2000);
        EXPECT_NE(err.find(std::string("resource \"") + name + "\" not found (" + file.string() + ")"),
                  std::string::npos)
            << err.substr(0, 2000);
        // With up to 120 frames to run, a single line shows that the first failed lookup ended the
        // game. A miss repeated per frame would also flood the output, hence the cut to 2000
        // characters above.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << name << ": " << err.substr(0, 2000);
    }
}

// --until-success on a scene that has no finale (a demo) would never end without a window.
TEST(App, UntilSuccessOnASceneWithoutAFinaleStopsWithAWarning) {
    test::TempAssets tmp;
    Options o;
    o.headless = true;
    o.untilSuccess = true;
    o.seed = 1;
    o.assets = CUFF_ASSET_DIR;
    o.scene = "demo_ropes";
    o.dataDir = (tmp.root() / "data").string();
    o.report = (tmp.root() / "report.json").string();
    engine::ScopedLogCapture log;
    ASSERT_EQ(cuff::RunGame(o), 0);
    // Stops the test unless there is exactly one line, which the lines[0] below relies on.
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_EQ(log.sink().lines[0].first, engine::LogLevel::Warning);
    EXPECT_NE(log.sink().lines[0].second.find("the scene \"demo_ropes\" has no finale"), std::string::npos)
        << log.sink().lines[0].second;
    std::string report = test::ReadFile(o.report);
    EXPECT_NE(report.find("\"result\": \"running\""), std::string::npos) << report;
    // The comma belongs to the match: without it 10 or 100 frames would pass as 1.
    EXPECT_NE(report.find("\"frames\": 1,"), std::string::npos) << report;
}

// A recording is outside text: its names reach the messages escaped, each message one line.
TEST(App, ARecordingsNamesCannotBreakTheMessageLine) {
    test::TempAssets tmp;
    // The build name carries an ESC sequence and the scene name a carriage return. Printed raw,
    // the first could clear a terminal and the second could overwrite the start of the line.
    const std::string recording =
        tmp.Write("odd.input",
                  "cuffchase input 1\nbuild b\x1b[2J\nscene lev\rel0\nseed 1\nautoplay 0\ndt 0.0166666675 1\n"
                  "start 0\nsteps 1\nend\n")
            .string();
    // Joins stderr and the log into err, so a check holds whichever way a message went out. The
    // caller must already have opened the log capture, or the logged part is missing.
    auto run = [&](const std::string& scene, std::string& err, engine::ScopedLogCapture& log) {
        Options o;
        o.headless = true;
        o.frames = 1;
        o.assets = CUFF_ASSET_DIR;
        o.dataDir = (tmp.root() / "data").string();
        o.replay = recording;
        o.scene = scene;
        testing::internal::CaptureStderr();
        int code = cuff::RunGame(o);
        err = testing::internal::GetCapturedStderr();
        for (const auto& [level, line] : log.sink().lines) err += line + "\n";
        return code;
    };
    std::string err;
    {
        // Each run has its own capture, so lines from the first cannot satisfy or spoil the checks
        // on the second.
        engine::ScopedLogCapture log;
        EXPECT_EQ(run("level0", err, log), 2);  // the recording names another scene
        EXPECT_NE(err.find("differs from the scene lev\\x0del0 of"), std::string::npos) << err;
        EXPECT_EQ(err.find_first_of("\x1b\r"), std::string::npos) << err;
    }
    {
        engine::ScopedLogCapture log;
        run("", err, log);  // a warning about the build, then the scene it names is not found
        EXPECT_NE(err.find("recorded by build b\\x1b[2J,"), std::string::npos) << err;
        EXPECT_EQ(err.find_first_of("\x1b\r"), std::string::npos) << err;
    }
}
