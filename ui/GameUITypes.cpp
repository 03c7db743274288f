// Registers the game's screen root, pages and labels for data files.
#include "ui/GameUITypes.h"

#include "engine/io/Reflection.h"
#include "ui/UICagedCount.h"
#include "ui/UIGame.h"
#include "ui/UIPage.h"

namespace cuff {

void RegisterGameUITypes() {
    engine::RegisterType<UIPage>("UIPage");
    engine::RegisterType<UIGame>("UIGame");
    engine::RegisterType<UICagedCount>("UICagedCount");
}

}  // namespace cuff
