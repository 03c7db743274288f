// A window opens on a helper thread while the level loads; what it then shows is what the same run
// draws offscreen with no window at all, frame for frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "support/TempAssets.h"

namespace {

TEST(WindowedStart, ShowsWhatAnOffscreenRunOfTheSameInputDraws) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    const std::string keep = display;
    test::TempAssets tmp;
    // A headless recording hands both runs the same frame times and the same holds.
    cuff::Options rec;
    rec.headless = true;
    rec.autoplay = true;
    rec.frames = 20;
    rec.seed = 4;
    rec.assets = CUFF_ASSET_DIR;
    rec.dataDir = (tmp.root() / "recorded").string();
    rec.record = (tmp.root() / "run.input").string();
    ASSERT_EQ(cuff::RunGame(rec), 0);

    auto picture = [&](bool window) {
        const std::string name = window ? "window" : "offscreen";
        cuff::Options o;
        o.replay = rec.record;
        o.assets = CUFF_ASSET_DIR;
        o.dataDir = (tmp.root() / name).string();
        o.screenshot = (tmp.root() / (name + ".png")).string();
        if (!window) unsetenv("DISPLAY");
        int code = cuff::RunGame(o);
        setenv("DISPLAY", keep.c_str(), 1);
        EXPECT_EQ(code, 0) << name;
        return test::ReadFile(o.screenshot);
    };
    const std::string windowed = picture(true), offscreen = picture(false);
    ASSERT_FALSE(windowed.empty());
    EXPECT_TRUE(windowed == offscreen) << "the windowed frame differs from the offscreen one";
}

}  // namespace
