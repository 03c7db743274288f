// Collectible items: scaling into view, upright random facing, the rejection period at several
// frame rates, the spin that never stops, the Collected property, and the crowd collecting them.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "audio/AudioGameTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tweening/TweenSystem.h"
#include "game/DataManager.h"
#include "game/GameTypes.h"
#include "support/TempAssets.h"
#include "track/Item.h"
#include "track/ItemCollector.h"
#include "track/TrackTypes.h"
#include "tween/TweenScale.h"
#include "tween/TweenTypes.h"

using namespace engine;
using namespace cuff;

namespace {

// An item as authored: a scale tween starting out, and a spinning visual as a child.
struct Pickup {
    Item* item;
    TweenScale* scale;
    Transform* mesh;
};

// The object is built inside a batch and its starts are run by hand at the end, so the fields set
// here are in place before Item starts. Without parts, scale and mesh stay null and the item has
// to get through its rejection period with neither.
Pickup MakePickup(World& world, bool withParts = true) {
    TweenSystem::Of(world);
    world.BeginBatch();
    GameObject* g = world.CreateGameObject("Money");
    Pickup p{nullptr, nullptr, nullptr};
    if (withParts) {
        p.scale = g->AddComponent<TweenScale>();
        p.scale->valueIn = {1, 1, 1};
        p.scale->valueOut = {0, 0, 0};
        p.scale->timeIn = 0.25f;
        p.scale->startState = false;
        p.mesh = &world.CreateGameObject("Mesh", &g->transform())->transform();
    }
    p.item = g->AddComponent<Item>();
    p.item->meshArea = p.mesh;
    p.item->type = Item::Type::Diamond;
    p.item->amount = 5;
    world.EndBatch();
    world.RunPendingStarts();
    return p;
}

}  // namespace

TEST(ItemTest, RejectsForItsFirstSecondAtEveryFrameRate) {
    struct Case {
        float dt;
        bool withParts;
    } cases[] = {{0.02f, true}, {1.0f / 60.0f, true}, {1.0f / 30.0f, true}, {0.1f, false}};
    for (const Case& c : cases) {
        World world;
        Pickup p = MakePickup(world, c.withParts);
        // Rounded, since 1 / dt in float may land just under a whole number and a cast alone would
        // lose a frame. The cases give 50, 60, 30 and 10 frames.
        const int perSecond = static_cast<int>(std::lround(1.0f / c.dt));
        for (int i = 0; i < perSecond / 2; ++i) world.Frame(c.dt);
        EXPECT_TRUE(p.item->IsRejecting()) << "0.5 s at dt " << c.dt;
        // Goes on from the half-way count instead of starting again: at 0.02 s, 25 frames are
        // done, 24 more make 49, and the single frame after them is the 50th.
        for (int i = perSecond / 2; i < perSecond - 1; ++i) world.Frame(c.dt);
        EXPECT_TRUE(p.item->IsRejecting()) << "one frame short of 1 s at dt " << c.dt;
        world.Frame(c.dt);
        EXPECT_FALSE(p.item->IsRejecting()) << "the frame that completes 1 s ends it, dt " << c.dt;
        const float stopped = p.item->rejectTimer;
        for (int i = 0; i < perSecond; ++i) world.Frame(c.dt);
        EXPECT_FALSE(p.item->IsRejecting());
        EXPECT_EQ(p.item->rejectTimer, stopped) << "the timer stops once the period is over";
    }
}

TEST(ItemTest, ScalesInUprightAndSpinsAHundredDegreesPerSecondForever) {
    World world;
    Pickup p = MakePickup(world);
    GameObject* g = p.item->gameObject();
    EXPECT_TRUE(p.scale->State()) << "asked in at start";
    // Comparing up vectors leaves yaw out, so the random facing need not be known, while pitch or
    // roll would show as a difference.
    EXPECT_NEAR((g->transform().up() - Vector3::up()).magnitude(), 0, 1e-4f) << "only yaw is random";

    for (int i = 0; i < 25; ++i) world.Frame(0.02f);  // 0.5 s
    EXPECT_NEAR(g->transform().localScale().x, 1, 1e-4f) << "the 0.25 s scale-in has finished";
    EXPECT_NEAR(Quaternion::Angle(p.mesh->localRotation(), Quaternion::Euler(0, 50, 0)), 0, 0.05f);
    for (int i = 0; i < 125; ++i) world.Frame(0.02f);  // 3 s in all, well past the rejection period
    // 150 frames make 3 s and 300 degrees. The angle is taken to the expected orientation, because
    // measured from rest a turn of 300 degrees would read as 60.
    EXPECT_NEAR(Quaternion::Angle(p.mesh->localRotation(), Quaternion::Euler(0, 300, 0)), 0, 0.05f);
    EXPECT_NEAR((p.mesh->up() - Vector3::up()).magnitude(), 0, 1e-4f)
        << "the spin is about the visual's own up";
}

TEST(ItemTest, CollectedKeepsTheLastWrite) {
    World world;
    Pickup p = MakePickup(world);
    EXPECT_FALSE(p.item->Collected());
    struct {
        bool write, read;
    } writes[] = {{true, true}, {true, true}, {false, false}, {true, true}};
    for (auto w : writes) {
        p.item->Collected(w.write);
        EXPECT_EQ(p.item->Collected(), w.read);
    }
}

TEST(ItemTest, AuthoredPickupsScaleInAndSpin) {
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAudioGameTypes();
    RegisterTweenTypes();
    RegisterTrackTypes();
    struct {
        const char* name;
        Item::Type type;
    } cases[] = {{"Item Money", Item::Type::Money}, {"Item Diamond", Item::Type::Diamond}};
    for (auto c : cases) {
        World world;
        TweenSystem::Of(world);
        GameObject* g =
            Instantiate(Resources::LoadTemplate(c.name), Vector3{0, 1, 20}, Quaternion::identity());
        ASSERT_NE(g, nullptr) << c.name;
        world.RunPendingStarts();
        auto* item = g->GetComponent<Item>();
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->type, c.type) << c.name;
        EXPECT_GT(item->amount, 0) << c.name;
        EXPECT_TRUE(item->audioCollect) << c.name << " sounds when collected";
        auto* trigger = g->GetComponent<SphereCollider>();
        EXPECT_TRUE(trigger && trigger->isTrigger()) << c.name << " has a trigger to be collected through";
        ASSERT_TRUE(item->meshArea) << c.name;
        EXPECT_NEAR(g->transform().localScale().x, 0, 1e-4f) << c.name << " starts out of view";
        // The authored visual may have a rotation of its own, so the turn is measured from where
        // it starts. 50 frames of 0.02 s give 1 s and 100 degrees, below the 180 at which the
        // shortest angle would fold back.
        Quaternion spin0 = item->meshArea->localRotation();
        for (int i = 0; i < 50; ++i) world.Frame(0.02f);
        EXPECT_NEAR(g->transform().localScale().y, 1, 1e-3f) << c.name;
        EXPECT_NEAR(Quaternion::Angle(spin0, item->meshArea->localRotation()), 100, 0.1f) << c.name;
    }
}

namespace {

// A crowd root on layer "Player" with a body, its own box, the collector and the wide pickup zone
// (layer "PlayerTriggerArea") that bystanders join through; and items as the level places them.
struct CollectRig {
    // Declared before the world so that it is destroyed after it: the save directory outlasts the
    // components in the world.
    test::TempAssets tmp;
    World world;
    GameObject* crowd = nullptr;
    Rigidbody* body = nullptr;
    ItemCollector* collector = nullptr;

    CollectRig() {
        RegisterRenderTypes();  // the data service's quality profiles
        RegisterGameTypes();
        // Saves go to this rig's temporary directory, so a test starts with no stored money and
        // the sums it expects begin at 0.
        SaveStore::SetDefault(tmp.root() / "data");
        world.layers().SetName(11, "Player");
        world.layers().SetName(12, "PlayerTriggerArea");
        PhysicsSystem::Of(world);
        crowd = world.CreateGameObject("Crowd");
        crowd->layer(11);
        body = crowd->AddComponent<Rigidbody>();
        body->useGravity(false);
        crowd->AddComponent<BoxCollider>()->size({1.2f, 1, 1.2f});
        collector = crowd->AddComponent<ItemCollector>();
        GameObject* zone = world.CreateGameObject("TriggerArea", &crowd->transform());
        zone->layer(12);
        auto* wide = zone->AddComponent<BoxCollider>();
        wide->isTrigger(true);
        // Half of 10 reaches 5 to either side, while the body's box reaches 0.6. An item at x =
        // 3.5 with radius 0.7 spans 2.8 to 4.2: inside the zone, clear of the box.
        wide->size({10, 3, 4});
    }
    Item* Place(Vector3 at, int amount, bool rejecting = false) {
        Item* item = MakePickup(world).item;
        item->transform().position(at);
        item->amount = amount;
        if (!rejecting) item->rejectTimer = Item::REJECT_TIME;
        auto* trigger = item->gameObject()->AddComponent<SphereCollider>();
        trigger->isTrigger(true);
        trigger->radius(0.7f);
        return item;
    }
    void Run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / 0.02f)); ++i) world.Frame(0.02f);
    }
    int SavedMoney() {
        auto text = SaveStore::Default().Load(PlayerData::kSaveKey);
        // No save at all and a save without the money key both read as -1, which none of the
        // expected sums can match.
        return text ? nlohmann::json::parse(*text).value("money", -1) : -1;
    }
};

}  // namespace

TEST(ItemTest, TheCrowdCollectsWhatItsBodyTouchesNotWhatItsPickupZoneSweeps) {
    CollectRig rig;
    // A Ref turns null once its object is destroyed, so it can be tested after collection, where a
    // raw pointer would dangle.
    Ref<GameObject> onTheLine = rig.Place({0, 0, 6}, 10)->gameObject();
    Ref<Item> aside = rig.Place({3.5f, 0, 8}, 100);
    // 75 frames of 0.2 units carry the crowd from z = 0 to 15, beyond the items at 6 and 8.
    rig.body->velocity({0, 0, 10});
    rig.Run(1.5f);  // past both
    EXPECT_FALSE(onTheLine) << "collected, and gone once it has shrunk away";
    ASSERT_TRUE(aside);
    EXPECT_FALSE(aside->Collected()) << "only the pickup zone passed it";
    EXPECT_EQ(rig.collector->itemsCollected, 1);
    EXPECT_EQ(rig.collector->moneyCollected, 10);
    EXPECT_EQ(DataManager::PlayerData()->money, 10);
    EXPECT_EQ(rig.SavedMoney(), 10) << "saved at once";

    // A member that joined (a child on "Player") reaches the item aside on the way back.
    GameObject* member = rig.world.CreateGameObject("Member", &rig.crowd->transform());
    member->layer(11);
    member->transform().localPosition({3.5f, 0, 0});
    auto* reach = member->AddComponent<BoxCollider>();
    // Being a trigger does not keep this box from collecting, though the pickup zone is a trigger
    // too and does not collect: the member is on Player, the zone on PlayerTriggerArea.
    reach->isTrigger(true);
    // One second back takes the crowd from z = 15 to 5, and the member at x = 3.5 straight through
    // the item at z = 8. The saved total is then 10 + 100.
    rig.body->velocity({0, 0, -10});
    rig.Run(1.0f);
    EXPECT_EQ(rig.collector->itemsCollected, 2);
    EXPECT_FALSE(aside) << "collected and gone";
    EXPECT_EQ(rig.SavedMoney(), 110);
}

TEST(ItemTest, AnItemTouchedWhileRejectingIsCollectedWhenItsPeriodEnds) {
    CollectRig rig;
    // Placed where the crowd already stands, so contact begins during the rejection period and no
    // new touch comes later. Collecting has to work from the contact that lasts.
    Item* item = rig.Place({0, 0, 0}, 10, true);
    rig.Run(0.5f);
    EXPECT_FALSE(item->Collected()) << "still in its first second";
    EXPECT_EQ(rig.collector->itemsCollected, 0);
    // 1.1 s in all: past the period, yet soon enough that the item still exists and its raw
    // pointer can be read.
    rig.Run(0.6f);
    EXPECT_TRUE(item->Collected()) << "the touch that lasted counts once the period is over";
    rig.Run(1.0f);
    EXPECT_EQ(rig.collector->itemsCollected, 1) << "and only once";
    EXPECT_EQ(rig.SavedMoney(), 10);
}
