// UILevelLabel: a label showing the level being played (UIStartMenu::LevelNumber), or the one after
// it with offset 1 (the progress bar's far end). Written when the label starts.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class Text;
}

namespace cuff {

class UILevelLabel : public engine::Component {
public:
    engine::Ref<engine::Text> label;   // the label on this object when not set
    std::string format = "LEVEL {0}";  // "{0}" becomes the number
    int offset = 0;

    void Refresh();

    static void Reflect(engine::TypeBuilder<UILevelLabel>& t) {
        t.Field(CUFF_MEMBER(UILevelLabel, label))
            .Field(CUFF_MEMBER(UILevelLabel, format))
            .Field(CUFF_MEMBER(UILevelLabel, offset))
            .Method(CUFF_MEMBER(UILevelLabel, Refresh));
    }

protected:
    void Start() override { Refresh(); }
};

}  // namespace cuff
