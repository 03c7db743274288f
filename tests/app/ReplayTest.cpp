// Input recordings: the text form round trip, every broken file named with its problem, and a
// replay that runs past its end leaving the pointer released.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "app/InputRecording.h"
#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/render/Input.h"
#include "support/TempAssets.h"
#include "crowd/PlayersMove.h"
#include "game/GamePause.h"
#include "ui/UIStartMenu.h"

using cuff::InputRecording;

namespace {

// Builds small recordings in memory and passes them through text, disk, a bare engine world and
// the game's own entry point, checking exact results at each stage. Sample supplies the common
// recording: six frames, seven steps and a seed above the signed 32-bit limit. Its text serves
// both as the expected form and as the good file the broken ones are cut or altered from, so a
// change here moves their markers and expected messages. The world tests run a replayer or a
// recorder as a system and compare what the steps saw. Pointer and pause state outlive a world, so
// the waiting-level test resets both around its two runs.
InputRecording Sample() {
    InputRecording r;
    r.build = "abc1234";
    r.scene = "level0";
    r.seed = 4000000000u;
    r.autoplay = true;
    for (int i = 0; i < 5; ++i) r.AddFrame(1.0f / 60);
    r.AddFrame(1.0f / 30);
    for (bool held : {false, true, true, false, true, false, false})
        r.AddStep(held);
    return r;
}

TEST(InputRecording, TextRoundTripKeepsEveryStepAndFrameTime) {
    InputRecording r = Sample();
    // Runs are packed as a value and a count: five equal frame times become one "dt" line, and
    // steps F T T F T F F become "hold 1 2" and "hold 4 1". Released steps are not written, so
    // "steps 7" is what keeps the last two.
    EXPECT_EQ(r.ToText(),
              "cuffchase input 1\nbuild abc1234\nscene level0\nseed 4000000000\nautoplay 1\n"
              "dt 0.0166666675 5\ndt 0.0333333351 1\nhold 1 2\nhold 4 1\nsteps 7\nend\n");
    InputRecording back;
    std::string problem;
    ASSERT_TRUE(InputRecording::Parse(r.ToText(), back, problem)) << problem;
    EXPECT_EQ(back.ToText(), r.ToText());
    EXPECT_EQ(back.FrameDt(4, 0), 1.0f / 60);  // exactly the float that was fed
    EXPECT_EQ(back.FrameDt(5, 0), 1.0f / 30);
    // Frames are numbered 0 to 5, so frame 6 has no recorded time and the caller's fallback comes
    // back.
    EXPECT_EQ(back.FrameDt(6, 0.5f), 0.5f);
    EXPECT_EQ(back.Frames(), 6);
    std::string held;
    for (long s = -1; s < 9; ++s) held += back.HeldAt(s) ? 'H' : '.';
    EXPECT_EQ(held, "..HH.H....");  // before the first and past the last step: released
}

TEST(InputRecording, BrokenFilesNameTheFileAndTheProblem) {
    test::TempAssets dir;
    const std::string good = Sample().ToText();
    // Both helpers act on the first match in the good text. A marker that is no longer there makes
    // replace throw in swap, while cut would return the whole text uncut.
    auto cut = [&](const std::string& marker) { return good.substr(0, good.find(marker)); };
    auto swap = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        return s.replace(s.find(from), from.size(), to);
    };
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        std::string problem;
    };
    // These strings need names because Case keeps bare pointers from c_str(); a temporary would be
    // gone before the loop reads it.
    const std::string truncatedHolds = cut("hold 4"), truncatedEnd = cut("end"), noSteps = cut("steps");
    const std::string foreign = "{\"scene\": \"level0\", \"frames\": 90}\n";
    const std::string future = swap("input 1", "input 2"), badSeed = swap("seed 4000000000", "seed -1");
    // "hold 1 2" covers steps 1 and 2, so a second hold at 2 overlaps and is refused on its own
    // line. "hold 4 9" would reach step 12 of 7, which only shows once the "steps" line gives the
    // total, hence the problem is reported one line later.
    const std::string overlap = swap("hold 4 1", "hold 2 1"), pastEnd = swap("hold 4 1", "hold 4 9");
    const std::string badDt = swap("dt 0.0333333351 1", "dt fast 1"), unknown = swap("steps 7", "taps 7");
    const std::string reordered = swap("build abc1234\nscene level0", "scene level0\nbuild abc1234");
    const std::string endlessHold = swap("hold 4 1", "hold 4 9223372036854775807");
    const std::string endlessFrames =
        swap("dt 0.0333333351 1", "dt 0.0333333351 9223372036854775807\ndt 0.0333333351 9223372036854775807");
    Case cases[] = {
        {"missing", nullptr, "cannot be read (no such file)"},
        {"empty", "", "is empty"},
        {"foreign", foreign.c_str(), "is not a cuffchase input recording"},
        {"newer version", future.c_str(), "is a version 2 recording; this build reads version 1"},
        {"cut in the holds", truncatedHolds.c_str(), "is truncated (no \"steps\" line)"},
        {"cut before the steps", noSteps.c_str(), "is truncated (no \"steps\" line)"},
        {"cut before the end", truncatedEnd.c_str(), "is truncated (no \"end\" line)"},
        {"cut in the header", "cuffchase input 1\nbuild x\n", "is truncated (no \"scene\" line)"},
        {"header out of order", reordered.c_str(), "line 2: expected \"build\", got \"scene\""},
        {"bad seed", badSeed.c_str(), "line 4: the seed must be 0..4294967295"},
        {"bad frame time", badDt.c_str(), "line 7: expected \"dt SECONDS FRAMES\""},
        {"overlapping holds", overlap.c_str(), "line 9: holds must ascend without overlapping"},
        {"hold past the end", pastEnd.c_str(), "line 10: a hold runs past the last step"},
        {"unknown line", unknown.c_str(), "line 10: unknown line \"taps\""},
        {"hold beyond any count", endlessHold.c_str(), "line 9: a hold runs past the last step"},
        {"frames beyond any count", endlessFrames.c_str(), "line 7: more frames than a run can have"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = dir.root() / (std::string(c.name) + ".txt");
        // Only a null text skips the write; the "empty" case has a non-null pointer and so does
        // create a file, which keeps the two problems apart.
        if (c.text) dir.Write(file.filename().string(), c.text);
        InputRecording r;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(file, r, error)) << c.name;
        EXPECT_EQ(error, file.string() + ": " + c.problem) << c.name;
    }
}

TEST(InputRecording, ReplayHoldsByStepAndReleasesPastItsEnd) {
    InputRecording rec;
    for (bool held : {true, true, false, true})
        rec.AddStep(held);
    engine::World world;
    // The fixed step equals the frame time passed below, so each frame runs one physics step and
    // ten frames give ten steps, six more than the recording holds.
    world.time().fixedDeltaTime = 0.02f;
    InputRecording seen;
    world.AddSystem(std::make_unique<cuff::InputReplayer>(rec));
    world.AddSystem(std::make_unique<cuff::InputRecorder>(seen));
    for (int frame = 0; frame < 10; ++frame) {
        engine::Input::SetPointer(true);  // whatever else presses, the replay decides each step
        world.Frame(0.02f);
    }
    EXPECT_EQ(seen.steps, 10);
    std::string held;
    for (long s = 0; s < seen.steps; ++s) held += seen.HeldAt(s) ? 'H' : '.';
    // Steps 0 to 3 follow the recording. Steps 4 to 9 lie past its end and read released although
    // the pointer was pressed before every frame.
    EXPECT_EQ(held, "HH.H......");
}

// A level waits for its first hold with its clock stopped, so no physics step sees that hold: the
// recording notes the frame instead, and the replay starts the level in that same frame. Starts
// come before the holds, ascending.
TEST(InputRecording, ALevelThatWaitedForItsFirstHoldStartsInTheSameFrameOnReplay) {
    // Builds the same waiting level for both runs. The pause state is reset first because it is
    // shared between worlds, and pending starts run here so that the menu is ready before the
    // first frame.
    auto level = [](engine::World& world) {
        cuff::GamePause::Reset();
        world.BeginBatch();
        world.CreateGameObject("Crowd")->AddComponent<cuff::PlayersMove>();
        cuff::UIStartMenu* menu = world.CreateGameObject("Menu")->AddComponent<cuff::UIStartMenu>();
        world.EndBatch();
        world.RunPendingStarts();
        return menu;
    };
    InputRecording rec;
    int startedAt = -1;
    {
        engine::Input::Reset();
        engine::World world;
        auto* recorder = world.AddSystem(std::make_unique<cuff::InputRecorder>(rec));
        cuff::UIStartMenu* menu = level(world);
        for (int frame = 0; frame < 12; ++frame) {
            // Frames 0 to 6 are released and the press begins at frame 7. With the clock stopped
            // until then no step has run, so the first held step is step 0, and the text reads
            // "start 7" followed by "hold 0".
            engine::Input::SetPointer(frame >= 7);
            world.Frame(0.02f);
            if (frame < 7) {
                EXPECT_EQ(world.time().time, 0) << "the clock waits, frame " << frame;
            }
        }
        // The world owns the recorder, so it has to be finished, and the menu read, before this
        // block ends.
        recorder->Finish();
        EXPECT_GT(world.time().time, 0);
        startedAt = menu->startedFrame();
        // Without this check, two runs in which the level never started could still agree in the
        // comparison at the end.
        EXPECT_GE(startedAt, 0);
    }
    rec.build = "b";
    rec.scene = "s";
    EXPECT_EQ(rec.starts, std::vector<long>{7});
    EXPECT_NE(rec.ToText().find("\nstart 7\nhold 0 "), std::string::npos) << rec.ToText();
    InputRecording back;
    std::string problem;
    ASSERT_TRUE(InputRecording::Parse(rec.ToText(), back, problem)) << problem;
    EXPECT_EQ(back.starts, rec.starts);
    {
        engine::Input::Reset();
        engine::World world;
        world.AddSystem(std::make_unique<cuff::InputReplayer>(back));
        cuff::UIStartMenu* menu = level(world);
        // No pointer is set in this run, so the start can come only from the replayer.
        for (int frame = 0; frame < 12; ++frame) world.Frame(0.02f);
        EXPECT_EQ(menu->startedFrame(), startedAt);
    }
    // Leaves no pause or pointer state behind for whichever test runs next in this process.
    cuff::GamePause::Reset();
    engine::Input::Reset();

    const std::string head = "cuffchase input 1\nbuild b\nscene s\nseed 1\nautoplay 0\n";
    // In turn: a start after a hold, the same start frame twice, which shows that the order is
    // strict, and a start with no frame number.
    for (const char* body : {"hold 0 2\nstart 3\nsteps 4\nend\n", "start 5\nstart 5\nsteps 4\nend\n",
                             "start\nsteps 4\nend\n"})
        EXPECT_FALSE(InputRecording::Parse(head + body, back, problem)) << body;
    ASSERT_TRUE(InputRecording::Parse(head + "steps 0\nend\n", back, problem)) << problem;
    EXPECT_TRUE(back.StartsAt(0)) << "a recording from before levels waited starts in the first frame";
    EXPECT_FALSE(back.StartsAt(1));
}

// The executable's side: a replay it cannot read is a data error (3) before anything runs; flags
// that contradict the recording, or a recording that could not be written, are bad arguments (2).
TEST(InputRecording, RunExitCodes) {
    test::TempAssets dir;
    std::string recording = dir.Write("run.input", Sample().ToText()).string();
    struct Case {
        const char* name;
        std::string replay, record;
        std::optional<uint32_t> seed;
        std::string scene;
        // The exit code expected from RunGame: 3 when the replay cannot be read, 2 when the
        // arguments clash or the output path cannot be written.
        int code;
    } cases[] = {
        {"missing replay", (dir.root() / "none.input").string(), "", {}, "", 3},
        {"broken replay", dir.Write("bad.input", "cuffchase input 1\n").string(), "", {}, "", 3},
        {"other seed", recording, "", 5u, "", 2},
        {"other scene", recording, "", {}, "demo_walk", 2},
        {"record into a folder", "", dir.root().string(), {}, "", 2},
        {"record into a missing folder", "", (dir.root() / "no" / "run.input").string(), {}, "", 2},
    };
    for (const Case& c : cases) {
        cuff::Options o;
        o.headless = true;
        o.frames = 1;
        o.assets = CUFF_ASSET_DIR;
        o.dataDir = (dir.root() / "data").string();
        o.replay = c.replay;
        o.record = c.record;
        o.seed = c.seed;
        o.scene = c.scene;
        // The capture has to open before the run and be collected right after it, once per case,
        // since only one stderr capture may be open at a time.
        testing::internal::CaptureStderr();
        int code = cuff::RunGame(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.name;
        // A refusal must print exactly one line, so a second message for the same failure fails
        // the case too.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    }
}

}  // namespace

