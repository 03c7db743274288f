// Application-wide settings that outlive scenes: target frame rate, quality level, run mode.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct Application {
    // -1 means "as fast as possible"; the window loop paces to it, headless runs use it as the
    // fixed frame time.
    static int targetFrameRate;
    static bool isHeadless;
    static bool isDevelopment;
};

struct QualitySettings {
    static int GetQualityLevel() { return level_; }
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& names() { return names_; }
    static void SetNames(std::vector<std::string> n) { names_ = std::move(n); }

private:
    static int level_;
    static std::vector<std::string> names_;
};

}  // namespace engine
