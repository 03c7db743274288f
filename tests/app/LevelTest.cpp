// The level from start to the end of the track, played by the autoplay bot, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "enemies/NPC.h"
#include "enemies/NpcEnemy.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "engine/render/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Door.h"
#include "game/GameManager.h"
#include "support/TempAssets.h"
#include "track/GroundManager.h"
#include "track/Item.h"
#include "track/SceneMoveFast.h"

using namespace engine;
using namespace cuff;

namespace {

// Loads the generated level into a world that has the game's systems (and any a test added).
testing::AssertionResult LoadLevel(World& world) {
    BuildList list = BuildList::Load(CUFF_ASSET_DIR);
    InstallSceneLoader(world, list);
    std::string error;
    if (world.LoadSceneNow(list.IndexOf("level0"), error)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << error;
}

}  // namespace

TEST(Level, AutoplayRunsTheWholeTrackTakingEveryGate) {
    ScopedLogCapture log;
    RegisterGameAndEngineTypes();
    World world;
    InstallGameSystems(world, AudioDeviceMode::Silent);
    world.AddSystem(std::make_unique<AutoplayBot>());
    ASSERT_TRUE(LoadLevel(world));
    PlayersMove* pm = PlayersMove::instance.get();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(pm, nullptr);
    ASSERT_NE(gm, nullptr);
    ASSERT_GT(gm->AllPosZ, 500.0f);
    float endZ = gm->endTra->position().z;
    float maxAirY = 0;
    int frames = 0;
    while (pm->transform().position().z < endZ && frames < 60 * 120) {
        world.Frame(1.0f / 60);
        ++frames;
        maxAirY = std::max(maxAirY, pm->transform().position().y);
        ASSERT_GT(pm->transform().position().y, -5.0f)
            << "fell off the track at z " << pm->transform().position().z;
    }
    EXPECT_GE(pm->transform().position().z, endZ) << "reached the end marker in " << frames << " frames";
    EXPECT_TRUE(world.FindObjectsOfType<Door>(true).empty()) << "every gate on the line was taken";
    EXPECT_GE(pm->kindChanges, 5);
    EXPECT_EQ(pm->Kind(), PlayerMoveKind::Normal) << "the last gate is on foot";
    EXPECT_GT(maxAirY, 3.0f) << "the ramps threw the crowd into the air";
    EXPECT_TRUE(log.sink().Contains("减速")) << "an up-slope landing slowed the crowd";
    EXPECT_TRUE(log.sink().Contains("加速"));
}

// The generated level as it loads: everything that starts on the track has a floor under it, and
// the track pieces the level needs are placed.
TEST(Level, EverythingOnTheTrackStartsAboveGround) {
    RegisterGameAndEngineTypes();
    World world;
    InstallGameSystems(world, AudioDeviceMode::Silent);
    ASSERT_TRUE(LoadLevel(world));
    const uint32_t ground = 1u << LayerMask::NameToLayer("Ground");
    int checked = 0;
    auto check = [&](const char* kind, Component* c) {
        ++checked;
        // From a little above its feet (runners stand on the floor, the rest float up to a unit over it).
        Vector3 from = c->transform().position() + Vector3{0, 0.5f, 0};
        RaycastHit hit;
        EXPECT_TRUE(
            Physics::Raycast(from, Vector3{0, -1, 0}, hit, 2.0f, ground, QueryTriggerInteraction::Ignore))
            << kind << " " << c->gameObject()->name() << " at z " << from.z << " has no ground under it";
    };
    size_t runners = 0, bystanders = 0, pickups = 0, gates = 0;
    for (auto* e : world.FindObjectsOfType<EnemyMove>(true)) check("runner", e), ++runners;
    for (auto* n : world.FindObjectsOfType<NPC>(true)) check("bystander", n), ++bystanders;
    for (auto* n : world.FindObjectsOfType<NpcEnemy>(true)) check("hostile bystander", n), ++bystanders;
    for (auto* i : world.FindObjectsOfType<Item>(true)) check("pickup", i), ++pickups;
    for (auto* d : world.FindObjectsOfType<Door>(true)) check("gate", d), ++gates;
    EXPECT_EQ(runners, 10u);
    EXPECT_GT(bystanders, 10u);
    EXPECT_GT(pickups, 10u);
    EXPECT_EQ(gates, 5u);

    EXPECT_EQ(world.FindObjectsOfType<SceneMoveFast>().size(), 1u) << "speed lines while airborne";
    GroundManager* holder = world.FindObjectOfType<GroundManager>();
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->BridgeTra && holder->GroundTra);
}

// The shop's shirt dresses the whole uniform: every pursuer of every vehicle wears the one shirt
// material on its chest and on both sleeves, so a bought colour never leaves sleeves in the old one.
TEST(Level, EveryPursuerWearsTheShopsShirtSleevesIncluded) {
    RegisterGameAndEngineTypes();
    World world;
    InstallGameSystems(world, AudioDeviceMode::Silent);
    ASSERT_TRUE(LoadLevel(world));
    PlayersMove* pm = PlayersMove::instance.get();
    Material* shirt = Resources::Load<Material>("PlayerBlue");
    ASSERT_TRUE(pm && shirt);
    int pursuers = 0;
    for (Transform* body :
         {pm->Normal.get(), pm->Motor.get(), pm->Car.get(), pm->Air.get(), pm->Rocket.get()}) {
        ASSERT_TRUE(body);
        for (MeshRenderer* r : body->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
            const std::string& part = r->gameObject()->name();
            if (part != "Chest" && part != "ArmL Mesh" && part != "ArmR Mesh") continue;
            pursuers += part == "Chest";
            EXPECT_EQ(r->sharedMaterial(), shirt)
                << body->gameObject()->name() << " " << r->transform().parent()->gameObject()->name() << "/"
                << part;
        }
    }
    EXPECT_EQ(pursuers, 9) << "four on foot, one on the motorbike, two in the car, a pilot, an astronaut";
}

// The whole game, as the command line runs it: autoplay to the success page, then the report.
TEST(Level, AutoplayReachesSuccessAndEveryCaughtEnemyIsCagedOrLost) {
    test::TempAssets tmp;
    cuff::Options o;
    o.headless = true;
    o.autoplay = true;
    o.untilSuccess = true;
    o.seconds = 180;
    o.seed = 7;
    o.assets = CUFF_ASSET_DIR;
    o.dataDir = (tmp.root() / "data").string();
    o.report = (tmp.root() / "report.json").string();
    ScopedLogCapture log;
    ASSERT_EQ(cuff::RunGame(o), 0);
    std::ifstream in(o.report);
    nlohmann::json r = nlohmann::json::parse(in);
    EXPECT_EQ(r["result"], "succeeded") << r.dump();
    EXPECT_GE(r["caught"].get<int>(), 1) << r.dump();
    EXPECT_EQ(r["caught"].get<int>(), r["caged"].get<int>() + r["released"].get<int>()) << r.dump();
    EXPECT_EQ(r["caught"].get<int>() + r["uncaught"].get<int>(), r["enemies_total"].get<int>()) << r.dump();
    EXPECT_LE(r["escaped"].get<int>(), r["uncaught"].get<int>()) << r.dump();
    EXPECT_GE(r["fill"].get<double>(), 0.99);
    // Every effect copy the run spawned (explosions, catches, vehicle changes, thrown members) is gone.
    EXPECT_EQ(r["fx_alive"].get<int>(), 0) << r.dump();
    for (const char* key : {"scene", "frames", "game_seconds", "wall_seconds", "kind_changes", "final_kind",
                            "hits", "hp", "shield", "members_alive", "members_lost", "fx_alive", "seed"})
        EXPECT_TRUE(r.contains(key)) << key;

    // What the player saw, heard: every throw and catch, each vehicle change, the landings, the
    // pickups, each explosion, the music under it all and the jingle at the end.
    const nlohmann::json& sounds = r["sounds"];
    auto played = [&](const char* name) { return sounds.value(name, 0); };
    EXPECT_GE(played("throw"), r["caught"].get<int>()) << sounds.dump();  // a flight may be called off
    EXPECT_EQ(played("catch"), r["caught"].get<int>()) << sounds.dump();
    EXPECT_EQ(played("vehicle_change"), r["kind_changes"].get<int>()) << sounds.dump();
    EXPECT_GE(played("explosion"), r["hits"].get<int>())
        << sounds.dump();  // one may go off on a stray member
    EXPECT_GE(played("landing"), 1) << sounds.dump();
    EXPECT_EQ(played("coin") + played("diamond"), r["pickups"].get<int>()) << sounds.dump();
    EXPECT_GE(r["pickups"].get<int>(), 1);
    EXPECT_EQ(played("music_loop"), 1) << sounds.dump();
    EXPECT_EQ(played("success"), 1) << sounds.dump();

    // The run's progress is in the saved record, and the completion went to analytics.
    nlohmann::json save = nlohmann::json::parse(std::ifstream(tmp.root() / "data" / "save.json"));
    EXPECT_EQ(save["Player Data"]["money"], r["money"]) << save.dump();
    EXPECT_EQ(save["Player Data"]["level"], 1) << save.dump();
    std::ifstream events(tmp.root() / "data" / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(events, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "progression_start");
    EXPECT_EQ(lines[1]["event"], "progression_complete");
    EXPECT_EQ(lines[1]["score"], r["caged"]);
}
