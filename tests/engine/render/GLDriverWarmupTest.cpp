// GLDriverWarmup: starts only where SDL will use X11, loads the driver on a real display, and
// leaves no connection behind (the window tests make every window with one inside). The display cases need an
// X server (run under xvfb-run).
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/GLDriverWarmup.h"

namespace engine {
namespace {

// Sets (or, for nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> saved;
};

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

TEST(GLDriverWarmup, StartsOnlyWhereSdlWillUseX11) {
    const std::optional<std::string> x = std::string(":0");
    struct Case {
        std::optional<std::string> display, videoDriver;
        bool starts;
    } cases[] = {
        {std::nullopt, std::nullopt, false},
        {std::string(), std::nullopt, false},
        {std::nullopt, std::string("x11"), false},
        {x, std::string("wayland"), false},
        {x, std::string("dummy"), false},
        {x, std::nullopt, true},
        {x, std::string(), true},
        {x, std::string("X11"), true},
    };
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display), driver("SDL_VIDEODRIVER", c.videoDriver);
        GLDriverWarmup warmup;
        warmup.Finish();
        EXPECT_EQ(warmup.Started(), c.starts)
            << c.display.value_or("(unset)") << " / " << c.videoDriver.value_or("(unset)");
    }
}

TEST(GLDriverWarmup, AnUnreachableDisplayIsQuietlyNoHeadStart) {
    ScopedEnv display("DISPLAY", std::string(":973"));
    GLDriverWarmup warmup;
    warmup.Finish();
    EXPECT_TRUE(warmup.Started());
    EXPECT_FALSE(warmup.Loaded());
}

TEST(GLDriverWarmup, LoadsTheDriverAndClosesItsConnection) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    const int before = OpenDescriptors();
    {
        GLDriverWarmup warmup;
        warmup.Finish();
        EXPECT_TRUE(warmup.Loaded());
        warmup.Finish();  // a second call changes nothing
    }
    EXPECT_EQ(OpenDescriptors(), before) << "the helper's X connection is left open";
}

}  // namespace
}  // namespace engine
