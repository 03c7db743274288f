// UILevelLabel: the level number into its label.
#include "ui/UILevelLabel.h"

#include "engine/ui/Text.h"
#include "ui/UIStartMenu.h"

using namespace engine;

namespace cuff {

// Puts the level number plus offset into format and writes the result to the label.
void UILevelLabel::Refresh() {
    Text* t = label ? label.get() : GetComponent<Text>();
    if (!t) return;
    long long level = static_cast<long long>(UIStartMenu::LevelNumber()) + offset;
    std::string n = std::to_string(level), out = format;
    // Searching resumes past the inserted digits: "{0}-{0}" becomes "12-{0}", then "12-12".
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + n.size()))
        out.replace(at, 3, n);
    t->text = out;
}

}  // namespace cuff
