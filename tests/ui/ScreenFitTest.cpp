// The screen's numbers that grow with the saved record (the level on the progress bar's badges and
// on the menu, the success page's level, coins and total) at the widest value an int gives: each
// is drawn inside the badge, pill or panel it sits on, and the coins and the total beside them
// never run into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/AudioGameTypes.h"
#include "crowd/CrowdTypes.h"
#include "engine/core/World.h"
#include "engine/io/CoreTypes.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tweening/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "track/TrackTypes.h"
#include "tween/TweenTypes.h"
#include "ui/GameUITypes.h"
#include "ui/ScreenTypes.h"
#include "ui/UIGame.h"

using namespace engine;
using namespace cuff;

namespace {

struct Span {
    float left, right;
};

// Where a label's ink lies across, in canvas units: its text at the size it is drawn (shrunk to
// its rect when it asks for that, as Text::Draw does), placed by its alignment, outline included.
Span Drawn(const Text& t) {
    const auto* rt = t.GetComponent<RectTransform>();
    const Rect r = rt->canvasRect();
    const float scale = rt->rect().width > 0 ? r.width / rt->rect().width : 1;
    const float outline = t.outlineColor.a > 0 ? t.outlineWidth * scale : 0;
    float need = t.preferredWidth() * scale;
    if (t.shrinkToFit) need = std::min(need, r.width - 2 * outline);
    const float at = r.x + r.width * 0.5f * float(AnchorColumn(t.alignment));
    const float left = at - need * 0.5f * float(AnchorColumn(t.alignment));
    return {left - outline, left + need + outline};
}

TEST(ScreenFit, SavedNumbersAtTheirWidestStayOnTheirPlates) {
    uitest::RegisterScreenTypes();
    Screen::SetSize(1080, 1920);
    Camera::SetScreenSize(1080, 1920);
    World world;
    UISystem::Of(world);
    TweenSystem::Of(world);
    LoadSceneFile(world, std::string(CUFF_TEST_DIR) + "/ui/data/success_scene.json");
    UIGame* ui = UIGame::instance.get();
    ASSERT_NE(ui, nullptr);
    Transform* menu = ui->transform().Find("AreaAdapter/PageMenu");
    GameObject* menuContent = Resources::LoadTemplate("ui/MenuContent");
    ASSERT_TRUE(menu && menuContent);
    Instantiate(menuContent, menu);
    world.RunPendingStarts();
    world.Frame(0.02f);

    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"AreaAdapter/PageGame/ProgressBar/LevelNow/Label", "2147483647"},
        {"AreaAdapter/PageGame/ProgressBar/LevelNext/Label", "2147483648"},
        {"AreaAdapter/PageMenu/MenuContent/LevelPill/Label", "LEVEL 2147483647"},
        {"AreaAdapter/PageSucceeded/Panel/Level", "LEVEL 2147483647"},
        {"AreaAdapter/PageSucceeded/Panel/Coins/Count", "+2,147,483,647"},
        {"AreaAdapter/PageSucceeded/Panel/Coins/Money", "total 2,147,483,647"},
    };
    for (const Case& c : cases) {
        Transform* at = ui->transform().Find(c.path);
        ASSERT_NE(at, nullptr) << c.path;
        Text* label = at->gameObject()->GetComponent<Text>();
        ASSERT_NE(label, nullptr) << c.path;
        label->text = c.text;
        const Span ink = Drawn(*label);
        const Rect plate = at->parent()->gameObject()->GetComponent<RectTransform>()->canvasRect();
        EXPECT_GE(ink.left, plate.x - 0.5f) << c.path << " runs off the left of its plate";
        EXPECT_LE(ink.right, plate.x + plate.width + 0.5f) << c.path << " runs off the right of its plate";
    }
    auto ink = [&](const char* path) {
        return Drawn(*ui->transform().Find(path)->gameObject()->GetComponent<Text>());
    };
    EXPECT_LE(ink("AreaAdapter/PageSucceeded/Panel/Coins/Count").right,
              ink("AreaAdapter/PageSucceeded/Panel/Coins/Money").left)
        << "the coins won and the saved total overlap";
}

}  // namespace
