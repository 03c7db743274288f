// Storage for the application-wide settings.
#include "engine/core/Application.h"

namespace engine {

int Application::targetFrameRate = -1;
bool Application::isHeadless = false;
bool Application::isDevelopment = false;

int QualitySettings::level_ = 1;  // Medium, the saved record's default
std::vector<std::string> QualitySettings::names_ = {"Low", "Medium", "High", "Ultra"};

void QualitySettings::SetQualityLevel(int level) {
    int maxLevel = names_.empty() ? 0 : static_cast<int>(names_.size()) - 1;
    level_ = level < 0 ? 0 : (level > maxLevel ? maxLevel : level);
}

}  // namespace engine
