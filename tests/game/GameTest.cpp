// Level flow and data: the progress bar, pausing while the social SDK hides the game, the saved
// record, quality by name, and the data service across scene loads.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "crowd/CrowdTypes.h"
#include "crowd/PlayersMove.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderRegistration.h"
#include "engine/services/Analytics.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITypes.h"
#include "game/DataManager.h"
#include "game/GameManager.h"
#include "game/GamePause.h"
#include "game/GameTypes.h"
#include "game/ShopCatalog.h"
#include "support/TempAssets.h"

using namespace engine;
using namespace cuff;

namespace {

// Runs level flow and saved data in real worlds, with the default save store moved to a temporary
// folder. SetUp registers the types and clears the pause holds, and TearDown clears them again
// because they are static and do not go with a world. Level builds the smallest set of objects a
// progress bar needs and runs their starts, so its callers get a level that is already under way.
// Tests that load their own scene files point the shared asset root at the temporary folder and
// then back at the real assets.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        RegisterUITypes();
        RegisterGameTypes();
        RegisterCrowdTypes();
        SaveStore::SetDefault(tmp.root() / "data");
        GamePause::Reset();
    }
    void TearDown() override { GamePause::Reset(); }

    // A level controller with a bar and an end marker 100 ahead of a crowd root at z = 0.
    GameManager* Level(World& world, PlayersMove*& pm, Image*& fill) {
        // The batch keeps the controller from starting until its bar and end marker are set. The
        // crowd is not handed to it, yet the bar must follow the crowd.
        world.BeginBatch();
        GameObject* crowd = world.CreateGameObject("Crowd");
        pm = crowd->AddComponent<PlayersMove>();
        GameObject* bar = world.CreateGameObject("Fill");
        fill = bar->AddComponent<Image>();
        GameObject* end = world.CreateGameObject("End");
        end->transform().position({0, 0, 100});
        auto* gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Fill = fill;
        gm->endTra = &end->transform();
        world.EndBatch();
        world.RunPendingStarts();
        return gm;
    }
    test::TempAssets tmp;
};

}  // namespace

TEST_F(GameTest, ProgressBarIsTheCoveredFractionClampedToZeroAndOne) {
    World world;
    PlayersMove* pm;
    Image* fill;
    GameManager* gm = Level(world, pm, fill);
    // The whole distance is known before any frame has run: end marker at 100 less crowd at 0.
    EXPECT_FLOAT_EQ(gm->AllPosZ, 100);
    // Unclamped, -10 would give -0.1 and 150 would give 1.5.
    struct {
        float z, expected;
    } cases[] = {{0, 0}, {25, 0.25f}, {-10, 0}, {100, 1}, {150, 1}};
    for (auto c : cases) {
        pm->transform().position({0, 0, c.z});
        world.Frame(0.016f);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.expected) << "crowd at z " << c.z;
    }
}

TEST_F(GameTest, HiddenGamePausesScaledTimeAndShownResumesIt) {
    World world;
    PlayersMove* pm;
    Image* fill;
    Level(world, pm, fill);
    world.Frame(0.016f);
    SocialSdk::Instance().Update();  // the SDK completes its start
    SocialSdk::Instance().NotifyVisibility(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    SocialSdk::Instance().NotifyVisibility(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameTest, HidingTheGameAfterAReplayStillPausesIt) {
    // A bare controller, without bar, end marker or crowd, so it must also start and run with none
    // of them.
    tmp.Write("scenes/level.json", R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
    World world;
    Resources::SetAssetRoot(tmp.root());
    InstallSceneLoader(world, BuildList{{"level"}});
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    world.Frame(0.016f);
    SocialSdk::Instance().Update();  // the SDK completes its start with the first level controller
    // A Ref turns false when its object is destroyed, which is how the check below can tell that
    // the old controller went; a plain pointer would just dangle.
    Ref<GameManager> first = GameManager::instance;
    first->ReturnScene();
    world.Frame(0.016f);
    Resources::SetAssetRoot(CUFF_ASSET_DIR);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_FALSE(first) << "the first level controller is gone with its scene";
    // The SDK finished its start under the first controller, which no longer exists, so the pause
    // must work without relying on it.
    SocialSdk::Instance().NotifyVisibility(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // One frame passes at scale 0 before the time is read; the 0.1 s frame after it must then add
    // nothing.
    world.Frame(0.016f);
    double before = world.time().time;
    world.Frame(0.1f);
    EXPECT_EQ(world.time().time, before) << "scaled time stands still";
    SocialSdk::Instance().NotifyVisibility(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameTest, TheGameRunsOnlyWhenShownAndNoPageHoldsIt) {
    World world;
    // Only the addresses matter: each one identifies a holder, and the values are never used.
    int pause = 0, options = 0;  // two pages' holds
    struct Step {
        const char* what;
        std::function<void()> act;
        float scale;
    } steps[] = {
        {"pause page opens", [&] { GamePause::Hold(&pause, true); }, 0},
        {"the game is hidden", [] { GamePause::Hidden(true); }, 0},
        {"shown again under the open page", [] { GamePause::Hidden(false); }, 0},
        {"options over the pause page", [&] { GamePause::Hold(&options, true); }, 0},
        {"holding twice counts once", [&] { GamePause::Hold(&options, true); }, 0},
        {"options close", [&] { GamePause::Hold(&options, false); }, 0},
        {"pause page closes", [&] { GamePause::Hold(&pause, false); }, 1},
        {"hidden with no page", [] { GamePause::Hidden(true); }, 0},
        {"shown", [] { GamePause::Hidden(false); }, 1},
    };
    // Each step starts from the state the previous one left, so their order matters. Options is
    // held twice but released once; if the second hold had counted, the scale would still be 0
    // when the pause page closes.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Time::timeScale(), s.scale) << s.what;
    }
}

TEST_F(GameTest, FailedSocialSdkStartIsLoggedOnceAndIgnored) {
    ScopedLogCapture log;
    // Set before the level exists, because the level's start sets off the SDK's start and Update
    // completes it.
    SocialSdk::Instance().SetFailInitialization(true);
    World world;
    PlayersMove* pm;
    Image* fill;
    Level(world, pm, fill);
    SocialSdk::Instance().Update();
    EXPECT_EQ(log.sink().Count("social SDK failed to initialise"), 1u);
}

TEST_F(GameTest, PlayerRecordSavesLoadsAndResets) {
    World world;
    PlayerData* data = DataManager::PlayerData();
    ASSERT_NE(data, nullptr);
    data->Load();  // nothing saved yet: defaults stay
    EXPECT_EQ(data->money, 0);
    EXPECT_TRUE(data->enableSound);
    data->money = 120;
    data->enableHaptic = false;
    data->qualityLevel = QualityLevelType::High;
    data->Save();
    // Overwritten in memory only, so the 120 below can only come from the saved record.
    data->money = 5;
    data->Load();
    EXPECT_EQ(data->money, 120);
    EXPECT_FALSE(data->enableHaptic);
    EXPECT_EQ(data->qualityLevel, QualityLevelType::High);
    data->Reset();
    // Shows that Reset reaches the store and not just this object: an untouched record would bring
    // back 120.
    data->money = 9;
    data->Load();
    EXPECT_EQ(data->money, 0);
    EXPECT_TRUE(data->enableHaptic);
    EXPECT_EQ(data->qualityLevel, QualityLevelType::Medium);

    // A record that does not read back changes nothing and says so.
    ScopedLogCapture log;
    SaveStore::Default().Save(PlayerData::kSaveKey, R"({"money": "lots"})");
    data->money = 3;
    data->Load();
    EXPECT_EQ(data->money, 3);
    EXPECT_TRUE(log.sink().Contains("PlayerData.money"));
    EXPECT_EQ(log.sink().lines.size(), 1u);
    // The space after the colon is gone: the store hands back the JSON in compact form, not the
    // text it was given.
    EXPECT_EQ(SaveStore::Default().Load(PlayerData::kUnreadableKey), R"({"money":"lots"})")
        << "kept aside before the next save replaces it";
    data->Save();
    EXPECT_TRUE(SaveStore::Default().Load(PlayerData::kUnreadableKey));
}

TEST_F(GameTest, ARecordThatDoesNotReadBackKeepsWhatItCanAndACopyOfTheFile) {
    // Each case starts from money 7, level 2 and quality Low, and a field that cannot be read
    // keeps that value: "lots" leaves 7 while level 4 and High come through. A number out of range
    // is clamped instead: 2147483648 is one above the largest int and becomes 2147483647. An array
    // in place of the object leaves all three as they were.
    struct Case {
        const char* record;
        int money, level;
        QualityLevelType quality;
        const char* said;  // in the one log line
    } cases[] = {
        {R"({"money": "lots", "level": 4, "qualityLevel": "High", "bogus": 1})", 7, 4, QualityLevelType::High,
         "PlayerData.bogus: unknown field (and 1 more); the fields that read back are kept"},
        {R"({"money": 2147483648, "level": -1e20})", 2147483647, -2147483648, QualityLevelType::Low,
         "PlayerData.level: -1e+20 is out of range (-2147483648..2147483647), clamped to -2147483648"},
        {R"([1, 2])", 7, 2, QualityLevelType::Low, "expected a JSON object, got an array; nothing in it reads back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Clears the record and the kept copy of the previous case, so that each case finds only
        // its own.
        std::filesystem::remove_all(tmp.root() / "data");
        {
            // A store of its own writes the record and is gone before the default store opens the
            // same folder.
            SaveStore store(tmp.root() / "data");
            ASSERT_TRUE(store.Save(PlayerData::kSaveKey, c.record));
        }
        SaveStore::SetDefault(tmp.root() / "data");
        // Read as raw bytes rather than through the store, since the kept copy has to match the
        // file itself.
        const std::string original = [&] {
            std::ifstream in(SaveStore::Default().FilePath());
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        PlayerData data;
        data.money = 7;
        data.level = 2;
        data.qualityLevel = QualityLevelType::Low;
        ScopedLogCapture log;
        data.Load();
        EXPECT_EQ(data.money, c.money);
        EXPECT_EQ(data.level, c.level);
        EXPECT_EQ(data.qualityLevel, c.quality);
        ASSERT_EQ(log.sink().lines.size(), 1u);
        const std::string& line = log.sink().lines[0].second;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        const std::string kept = "the original is kept as ";
        ASSERT_NE(line.find(kept), std::string::npos) << line;
        // Takes everything after the phrase as the path, so the log line must end with it.
        const std::filesystem::path copy = line.substr(line.find(kept) + kept.size());
        data.Save();  // replaces the record; the copy stays
        std::ifstream in(copy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original) << copy;
        // A new store reads the folder afresh, which proves that the record reached the disk and
        // not just the default store's memory.
        EXPECT_EQ(*SaveStore(tmp.root() / "data").Load(PlayerData::kSaveKey), WriteFieldsJson(data, *TypeRegistry::Get().Of(data)));
    }
}

// The shop against the saved record: an item is bought once for its price, only what is owned is
// worn, and both survive a reload; a record saved before the shop existed loads as it was, wearing
// the crowd's own shirt; a broken list of items keeps the rest of the record.
TEST_F(GameTest, TheShopSpendsSavedMoneyOnceAndTheRecordKeepsWhatWasBought) {
    ShopCatalog shop;
    shop.items = {{"own", "OWN", 0, Color::blue()}, {"red", "RED", 60, Color::red()}, {"gold", "GOLD", 200, Color::yellow()}};
    // References into the vector, whose addresses are compared with what Worn returns, so the list
    // must not grow after this.
    const ShopItem &own = shop.items[0], &red = shop.items[1], &gold = shop.items[2];
    ScopedLogCapture log;
    // Has neither owned items nor an outfit, as in a record from before the shop.
    SaveStore::Default().Save(PlayerData::kSaveKey, R"({"money": 100, "level": 1, "enableSound": false})");
    PlayerData data;
    data.Load();
    EXPECT_TRUE(log.sink().lines.empty()) << "an older record is no broken one";
    EXPECT_EQ(data.money, 100);
    EXPECT_TRUE(data.owned.empty());
    EXPECT_EQ(shop.Worn(data), &own);
    EXPECT_TRUE(shop.Owns(data, own)) << "the first item is the crowd's own, never bought";

    EXPECT_FALSE(shop.Wear(data, red)) << "not owned";
    EXPECT_TRUE(shop.Buy(data, red));
    // 100 less 60 leaves 40, too little for the gold at 200.
    EXPECT_EQ(data.money, 40);
    EXPECT_FALSE(shop.Buy(data, red)) << "bought once";
    EXPECT_FALSE(shop.Buy(data, gold)) << "the money does not cover it";
    EXPECT_EQ(data.money, 40);
    EXPECT_TRUE(shop.Wear(data, red));
    // The test never calls Save after buying or wearing, so the shop itself must have written the
    // record.
    PlayerData back;
    back.Load();
    EXPECT_EQ(back.money, 40);
    EXPECT_EQ(back.owned, std::vector<std::string>{"red"});
    EXPECT_EQ(shop.Worn(back), &red);
    EXPECT_FALSE(back.enableSound);

    // The numbers in owned do not read as names, so the list stays empty, while the outfit reads
    // well but names an item that is not owned.
    SaveStore::Default().Save(PlayerData::kSaveKey, R"({"money": 50, "owned": [1, 2], "outfit": "gold"})");
    PlayerData broken;
    broken.Load();
    EXPECT_EQ(broken.money, 50);
    EXPECT_TRUE(broken.owned.empty());
    EXPECT_EQ(shop.Worn(broken), &own) << "an outfit not owned is not worn";
    // The log was empty until here: neither the older record nor the refused purchases wrote a
    // line.
    ASSERT_EQ(log.sink().lines.size(), 1u);
    EXPECT_NE(log.sink().lines[0].second.find("PlayerData.owned"), std::string::npos) << log.sink().lines[0].second;
    broken.Reset();
    EXPECT_TRUE(broken.owned.empty() && broken.outfit.empty());
}

TEST_F(GameTest, QualityByExactNameSetsTheLevelAndTheVolumeProfile) {
    World world;
    GameObject* camHolder = world.CreateGameObject("CameraManager");
    auto* volume = camHolder->AddComponent<PostProcessVolume>();
    // SetQuality is not given the volume; it has to reach it through this camera manager.
    camHolder->AddComponent<CameraManager>()->postProcessVolume = volume;
    auto* quality = Resources::Load<QualityData>("data/QualityData");
    ASSERT_NE(quality, nullptr);
    quality->SetQuality("High");
    // High is index 2 both as the engine's level and in qualityInfos, and Low is 0.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(volume->profile.get(), quality->qualityInfos[2].profile.get());
    quality->SetQuality("high");
    EXPECT_EQ(quality->QualityLevel(), QualityLevelType::High) << "case matters: nothing changes";
    quality->SetQuality("Low");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The level is static and outlives this world, so it is left at 1, the middle one.
    QualitySettings::SetQualityLevel(1);
}

TEST_F(GameTest, DataServiceSurvivesASceneReload) {
    tmp.Write("scenes/empty.json", R"({"objects": [{"name": "Thing"}]})");
    World world;
    DataManager* first = DataManager::Instance();
    ASSERT_NE(first, nullptr);
    Resources::SetAssetRoot(tmp.root());
    InstallSceneLoader(world, BuildList{{"empty"}});
    world.LoadScene(0);
    world.Frame(0.016f);
    Resources::SetAssetRoot(CUFF_ASSET_DIR);
    // The same address means the service was neither destroyed nor made again. Finding Thing shows
    // that the scene did load; without it this check would pass even if nothing had happened.
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_NE(world.Find("Thing"), nullptr);
}

TEST_F(GameTest, ACompletedLevelCountsOnceReportsItsCagesAndLetsTheMusicGo) {
    RegisterAudioTypes();
    RegisterAudioGameTypes();
    World world;
    world.AddSystem(std::make_unique<AudioSystem>(AudioDeviceMode::Silent));
    PlayersMove* pm = nullptr;
    Image* fill = nullptr;
    world.BeginBatch();  // held open so that the music is set before the level starts
    GameManager* gm = Level(world, pm, fill);
    gm->music = Resources::Load<AudioData>("audio/data/music_loop");
    ASSERT_TRUE(gm->music);
    // Only now can the level start: the EndBatch and RunPendingStarts inside Level ran while this
    // outer batch was still open.
    world.EndBatch();
    world.RunPendingStarts();
    world.Frame(0.02f);
    AudioManager* audio = AudioManager::instance.get();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->plays["audio/data/music_loop"], 1);
    auto musicPlaying = [&] {
        // Finds the music by the identity of its loaded asset, so another sound playing in some
        // unit does not count.
        for (auto& u : audio->audioUnits)
            if (u && u->AudioData().get() == gm->music.get() && u->IsPlaying()) return true;
        return false;
    };
    for (int i = 0; i < 300; ++i) world.Frame(0.02f);  // 6 s: past the end of the clip, still looping
    EXPECT_TRUE(musicPlaying());

    // The second call must change nothing: neither the level count nor the events may grow.
    gm->CompleteLevel(7);
    gm->CompleteLevel(7);
    EXPECT_EQ(DataManager::PlayerData()->level, 1) << "counted once";
    const auto& events = Analytics::Instance().Events();
    ASSERT_EQ(events.size(), 2u) << "the level's start, and its completion once";
    EXPECT_EQ(events[1].type, "progression_complete");
    EXPECT_EQ(events[1].score, 7);
    // The test does not save, so completing the level must write the record itself. The search
    // text has no space after the colon because the store returns compact JSON.
    auto saved = SaveStore::Default().Load(PlayerData::kSaveKey);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"level\":1"), std::string::npos) << *saved;
    for (int i = 0; i < 60; ++i) world.Frame(0.02f);  // its 1 s fade-out and a little more
    EXPECT_FALSE(musicPlaying()) << "faded out for the jingle";
}
