// The level's screen while the bot plays: vehicle and shield tips in the player's language, the
// start hint gone after the first hold, "+ 1" over joining bystanders and "+ 10" over collected
// coins, the crowd's bar and a damage number at every explosive hit.
#include <gtest/gtest.h>

#include <set>

#include "app/AutoplayBot.h"
#include "app/GameSetup.h"
#include "crowd/PlayersMove.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Input.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GameManager.h"
#include "ui/UICrowdHealth.h"
#include "ui/UIDamageNumArea.h"
#include "ui/UIGame.h"
#include "ui/UIHealthBarHUD.h"
#include "ui/UIHudArea.h"
#include "ui/UIHudItem.h"
#include "ui/UIPopTip.h"
#include "ui/UIPopTipItem.h"

using namespace engine;
using namespace cuff;

// Plays the level frame by frame, gathers what the screen showed on the way, and judges it at the
// end. Tips and numbers are short-lived, so looking only at the last frame would miss most of
// them.
TEST(LevelScreen, TipsNumbersAndTheCrowdBarFollowThePlay) {
    ScopedLogCapture log;
    RegisterGameAndEngineTypes();
    ASSERT_TRUE(Localization::Instance().LoadFile(std::string(CUFF_ASSET_DIR) + "/localization.json"));
    ASSERT_TRUE(Localization::Instance().SetCurrentLanguage("English"));
    World world;
    InstallGameSystems(world, AudioDeviceMode::Silent);
    UISystem::Of(world);
    // The bot stands in for the player's input and is added before the level loads, so it is there
    // from the first frame.
    world.AddSystem(std::make_unique<AutoplayBot>());
    BuildList list = BuildList::Load(CUFF_ASSET_DIR);
    InstallSceneLoader(world, list);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(list.IndexOf("level0"), error)) << error;
    // The instance pointers are filled by loading the level, so they can be read only after
    // LoadSceneNow has succeeded.
    PlayersMove* pm = PlayersMove::instance.get();
    UIGame* ui = UIGame::instance.get();
    ASSERT_TRUE(pm && ui);
    // The loop below dereferences these without further checks.
    ASSERT_TRUE(ui->popTipNotification && ui->popTipGeneral && ui->areaHud && ui->areaHealthBar &&
                ui->areaDamageNum);
    auto* health = ui->GetComponent<UICrowdHealth>();
    ASSERT_TRUE(health);

    std::set<std::string> tips, numbers;
    int mostNumbers = 0, mostDamage = 0;
    // 1 is a full bar; the lowest value seen is kept.
    float lowestBar = 1;
    const float endZ = GameManager::instance->endTra->position().z;
    // Ends at the end marker or after 60 * 120 = 7200 frames, which is 120 seconds of play, so a
    // crowd that gets stuck fails the checks instead of hanging the test.
    for (int frame = 0; pm->transform().position().z < endZ && frame < 60 * 120; ++frame) {
        world.Frame(1.0f / 60);
        for (auto& item : ui->popTipNotification->activeItems)
            if (item) tips.insert(item->text->text);
        mostNumbers = std::max(mostNumbers, ui->areaHud->transform().childCount());
        for (UIHudItem* n : ui->areaHud->gameObject()->GetComponentsInChildren<UIHudItem>()) numbers.insert(n->text->text);
        mostDamage = std::max(mostDamage, ui->areaDamageNum->transform().childCount());
        // The bar may not exist yet in early frames, so it is asked for again in each one.
        if (UIHealthBarHUD* bar = health->bar()) lowestBar = std::min(lowestBar, bar->Value());
        // Frame 30 is the 31st step, about half a second into play.
        if (frame == 30) {
            EXPECT_TRUE(ui->popTipGeneral->activeItems.empty() && ui->popTipGeneral->infos.empty())
                << "the start hint leaves after the first hold";
        }
    }
    for (const char* t : {"MOTORBIKE!", "CAR!", "AIRCRAFT!", "ROCKET!", "ON FOOT"})
        EXPECT_TRUE(tips.count(t)) << t;
    ASSERT_TRUE(health->bar());
    EXPECT_GT(mostNumbers, 0);
    EXPECT_TRUE(numbers.count("+ 1")) << "bystanders join with a number over them";
    EXPECT_TRUE(numbers.count("+ 10")) << "a collected coin shows its worth";
    // How often the crowd is hit depends on how the bot plays. A run without hits is valid, so
    // damage numbers are required only after one.
    if (pm->hits > 0) {
        EXPECT_GT(mostDamage, 0);
    }
    // In the same way, the bar must have dropped below full only if the crowd ends with its Hp
    // below zero.
    if (pm->Hp() < 0) {
        EXPECT_LT(lowestBar, 1.0f);
    }
}
