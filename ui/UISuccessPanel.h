// UISuccessPanel: the success page's tally, read when the page turns in (bind Refresh to its
// onIn): one to three stars by the share of the level's runners that ended up caged, the runners'
// total beside the caged count (UICagedCount), the coins this run collected and the saved money they
// went to (the figure the HUD's coin counter shows), and a confetti burst in front of the camera.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class ShapeIcon;
class Text;
}  // namespace engine

namespace cuff {

class UISuccessPanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::ShapeIcon>> stars;  // first to last; a TweenScale on each pops it
    engine::Color starEarned{1, 0.82f, 0.2f, 1};
    engine::Color starMissed{0.25f, 0.3f, 0.4f, 1};
    engine::Ref<engine::Text> totalLabel;  // totalFormat, "{0}" the runners
    std::string totalFormat = "of {0}";
    engine::Ref<engine::Text> coinsLabel;  // coinsFormat, "{0}" this run's coins
    std::string coinsFormat = "+{0}";
    engine::Ref<engine::Text> moneyLabel;  // moneyFormat, "{0}" the saved money
    std::string moneyFormat = "{0}";
    engine::Ref<engine::GameObject> confetti;  // template spawned before the camera; may be none
    float confettiSeconds = 4;                 // then the copy goes

    // Stars for caged of total: three from three quarters caged, two from two fifths, else one.
    static int Stars(int caged, int total);
    void Refresh();

    static void Reflect(engine::TypeBuilder<UISuccessPanel>& t);
};

}  // namespace cuff
