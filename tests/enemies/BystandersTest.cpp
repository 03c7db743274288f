// Bystanders: joining only through the pickup zone, distinct formation places, hostile bystanders
// taking members (never the crowd's root) and leaving one effect, also when their scene unloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crowd/CrowdTypes.h"
#include "crowd/Player.h"
#include "crowd/PlayersGroupPoint.h"
#include "crowd/PlayersMove.h"
#include "enemies/EnemyTypes.h"
#include "enemies/NPC.h"
#include "enemies/NpcEnemy.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEffectTypes.h"
#include "engine/render/RenderRegistration.h"

using namespace engine;
using namespace cuff;

namespace {

// At the crowd's 10 per second one frame of this length moves the root 0.2, and the frame counts
// in the tests below are chosen from that.
constexpr float kDt = 0.02f;

// Counts the copies of an effect template that came to life and the ones still alive.
class FxProbe : public Component {
public:
    // Static, so it outlives each World and carries over between tests; SetUp sets it back to
    // zero.
    static inline int woken = 0;
    static void Reflect(TypeBuilder<FxProbe>&) {}

protected:
    // Counts up only. A copy that wakes and is destroyed within the same frame still shows here,
    // while the copies still alive are found with FindObjectsOfType.
    void Awake() override { ++woken; }
};

// The crowd as a level has it: a root with a body, a solid sphere and the controller, on layer
// "Player", and its pickup zone (a trigger on layer "PlayerTriggerArea") as a child; a formation
// generator beside it. The root moves forward at 10 per second without gravity.
struct Crowd {
    World& world;
    GameObject* root;
    // Holds the member list, currentPlayerNum, that Lists searches.
    PlayersMove* pm;
    // A bystander that joins becomes a child of this transform, not of the root, so its local
    // position is measured from the zone's centre.
    Transform* zone;
    // Its points vector is the list of free formation places; a joining bystander takes one out.
    PlayersGroupPoint* group;

    // zoneCentre is local to the root, and places is how many formation places the generator lays
    // out. The layers must already be named in the world, because the constructor looks them up by
    // name.
    Crowd(World& w, Vector3 zoneCentre, Vector3 zoneSize, int places) : world(w) {
        world.BeginBatch();
        root = world.CreateGameObject("Crowd");
        root->layer(LayerMask::NameToLayer("Player"));
        auto* rb = root->AddComponent<Rigidbody>();
        rb->useGravity(false);
        rb->velocity({0, 0, 10});
        auto* sphere = root->AddComponent<SphereCollider>();
        // With the centre raised by the same 0.5 the sphere spans heights 0 to 1 over the root, so
        // the root's own y is the ground the crowd runs on.
        sphere->radius(0.5f);
        sphere->center({0, 0.5f, 0});
        pm = root->AddComponent<PlayersMove>();
        GameObject* area = world.CreateGameObject("TriggerArea", &root->transform());
        area->layer(LayerMask::NameToLayer("PlayerTriggerArea"));
        area->transform().localPosition(zoneCentre);
        auto* box = area->AddComponent<BoxCollider>();
        box->isTrigger(true);
        box->size(zoneSize);
        zone = &area->transform();
        group = world.CreateGameObject("PlayersGroupPoint")->AddComponent<PlayersGroupPoint>();
        // Number and range are filled in before the pending starts run below, so the grid is
        // complete when the constructor returns and a test can read points at once.
        group->CharacterNumber = places;
        group->range = {4, 0, 4};
        world.EndBatch();
        world.RunPendingStarts();
    }
    // Compares by identity and reports presence only; a transform listed twice would look the same
    // as one listed once.
    bool Lists(Transform* t) const {
        return std::find(pm->currentPlayerNum.begin(), pm->currentPlayerNum.end(), t) !=
               pm->currentPlayerNum.end();
    }
};

// Plain pointers to objects the world owns, good only while the bystander exists. The tests that
// use it do not destroy their bystanders.
struct Bystander {
    GameObject* go;
    NPC* npc;
    MeshRenderer* shirt;
    Animator* ani;
};

// A standing bystander: a trigger on its root, the model below with its animator and shirt.
Bystander MakeBystander(World& world, Vector3 at) {
    // Leaves the pending starts to the caller, so several bystanders can be placed first and
    // started together.
    GameObject* g = world.CreateGameObject("NPC");
    g->transform().position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger(true);
    // Placed at y = 1 the box covers heights 0.1 to 1.9, which overlaps both the root's sphere (0
    // to 1) and the pickup zones used here.
    box->size({0.6f, 1.8f, 0.6f});
    GameObject* model = world.CreateGameObject("Model", &g->transform());
    auto* ani = model->AddComponent<Animator>();
    auto* shirt = model->AddComponent<MeshRenderer>();
    auto* npc = g->AddComponent<NPC>();
    // The shirt is the renderer whose material changes on joining. It sits on the child model, so
    // the script is told which one it is.
    npc->render = shirt;
    return {g, npc, shirt, ani};
}

// A hostile bystander: a wide trigger across the track.
NpcEnemy* MakeHostile(World& world, Vector3 at, GameObject* fx) {
    // The box is 4 wide, so at x = 0 it covers -2 to 2 and meets the root as well as members
    // standing 0.6 to either side. Starts are left to the caller or to the scene load.
    GameObject* g = world.CreateGameObject("NpcEnemy");
    g->transform().position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger(true);
    box->size({4, 1.8f, 0.5f});
    auto* hostile = g->AddComponent<NpcEnemy>();
    hostile->fx_enemy = fx;
    return hostile;
}

// A crowd member as a joined bystander is one: a trigger on layer "Player" below the root.
GameObject* MakeMember(Crowd& crowd, Vector3 local) {
    // Being a child of the root, the member is carried along at the crowd's speed without a body
    // of its own.
    GameObject* m = crowd.world.CreateGameObject("Member", &crowd.root->transform());
    m->layer(LayerMask::NameToLayer("Player"));
    m->transform().localPosition(local);
    auto* box = m->AddComponent<BoxCollider>();
    box->isTrigger(true);
    box->size({0.4f, 1.0f, 0.4f});
    return m;
}

// Looks at root objects only and matches the whole name. A template made with CreateTemplateObject
// under the same name is not counted: the hostile test expects 0 while its template already
// exists.
int LiveCopies(World& world, const std::string& name) {
    int n = 0;
    for (GameObject* g : world.RootObjects())
        if (g->name() == name) ++n;
    return n;
}

class BystandersTest : public ::testing::Test {
protected:
    // Types are registered before a test loads authored templates, and the probe's counter is
    // cleared because it is shared by the whole process.
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterRenderEffectTypes();
        RegisterCrowdTypes();
        RegisterEnemyTypes();
        RegisterType<FxProbe>("FxProbe");
        FxProbe::woken = 0;
    }
    // The level's names for the crowd's layers.
    static void NameLayers(World& world) {
        // Call this before building a Crowd, whose constructor turns these names into layer
        // numbers.
        world.layers().SetName(11, "Player");
        world.layers().SetName(12, "PlayerTriggerArea");
    }
};

}  // namespace

TEST_F(BystandersTest, OnlyThePickupZoneMakesABystanderJoin) {
    World world;
    NameLayers(world);
    // The zone sits off to the right, so the root's own collider sweeps the bystander at x = 0.
    Crowd crowd(world, {6, 1, 0}, {2, 3, 2}, 100);
    // Both bystanders stand at z = 5. The zone covers x from 5 to 7 and the root's sphere -0.5 to
    // 0.5, so each bystander is met by exactly one of the two colliders.
    struct Case {
        const char* what;
        float x;
        bool joins;
    } cases[] = {{"touched by the root only", 0, false}, {"reached by the zone", 6, true}};
    std::vector<Bystander> people;
    for (const Case& c : cases) people.push_back(MakeBystander(world, {c.x, 1, 5}));
    world.RunPendingStarts();
    // Taken before the run, so the bystander that must not join can be compared with its own
    // earlier look.
    Material* before = people[0].shirt->sharedMaterial();
    for (int i = 0; i < 60; ++i) world.Frame(kDt);  // 12 units: both have been passed

    Material* blue = Resources::Load<Material>("PlayerBlue");
    // A failed load would give null, and a shirt without a material would then pass the colour
    // check below.
    ASSERT_NE(blue, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Bystander& b = people[i];
        Transform* t = &b.go->transform();
        // Each sign of joining is compared with the flag in both directions, so a bystander
        // touched by the root alone must show none of them: no flag, parent, list entry, Player
        // component, layer, trigger or colour.
        EXPECT_EQ(b.npc->isMove, c.joins) << c.what;
        EXPECT_EQ(t->parent() == crowd.zone, c.joins) << c.what;
        EXPECT_EQ(crowd.Lists(t), c.joins) << c.what;
        EXPECT_EQ(b.go->GetComponent<Player>() != nullptr, c.joins) << c.what;
        EXPECT_EQ(b.go->layer() == LayerMask::NameToLayer("Player"), c.joins) << c.what;
        EXPECT_EQ(b.ani->IsTriggerSet("isStart"), c.joins) << c.what;
        EXPECT_EQ(b.shirt->sharedMaterial(), c.joins ? blue : before) << c.what;
    }
}

TEST_F(BystandersTest, BystandersJoiningInOneStepTakeDistinctPlacesAndRunWithTheCrowd) {
    World world;
    NameLayers(world);
    // Four places (two columns, two rows) and four bystanders side by side: all join in one step.
    Crowd crowd(world, {0, 1, 0}, {10, 3, 4}, 4);
    // A copy, because the generator's own list shrinks as places are handed out.
    std::vector<Vector3> grid = crowd.group->points;
    ASSERT_EQ(grid.size(), 4u);
    std::vector<Bystander> people;
    // All four stand at z = 6 and within the zone's x range of -5 to 5. The zone's front runs 2
    // ahead of the root and the boxes reach 0.3 towards it, so contact comes with the root near z
    // = 3.7, about 19 frames in.
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) people.push_back(MakeBystander(world, {x, 1, 6}));
    world.RunPendingStarts();

    int joinedAt = -1;
    // Stops at the first frame in which anybody joined, so the count inside sees that one step and
    // not a total gathered over several.
    for (int frame = 0; frame < 60 && joinedAt < 0; ++frame) {
        world.Frame(kDt);
        int joined = 0;
        for (const Bystander& b : people) joined += b.npc->isMove ? 1 : 0;
        if (joined > 0) {
            EXPECT_EQ(joined, 4) << "side by side, they reach the zone in the same step";
            joinedAt = frame;
        }
    }
    // Still -1 if nobody joined in the 60 frames, in which case the count of four was not checked
    // at all.
    ASSERT_GE(joinedAt, 0);
    EXPECT_TRUE(crowd.group->points.empty()) << "every place handed out is taken off the free list";
    std::vector<Vector3> taken;
    // Local positions, since the places are offsets below the zone that is now the parent.
    for (const Bystander& b : people) taken.push_back(b.go->transform().localPosition());
    // Four places, each matched by exactly one of four positions, make a one-to-one assignment:
    // two bystanders on one place would give a count of 2 there and 0 elsewhere.
    for (const Vector3& p : grid)
        EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                                [&](const Vector3& q) { return (q - p).magnitude() < 1e-4f; }),
                  1)
            << "place (" << p.x << ", " << p.z << ") is held by exactly one bystander";

    // Members ride along: their offset to the root no longer changes.
    Transform* first = &people[0].go->transform();
    // Measured after the joining step, so the jump to the formation place is not part of the
    // comparison.
    Vector3 offset = first->position() - crowd.root->transform().position();
    for (int i = 0; i < 25; ++i) world.Frame(kDt);
    Vector3 later = first->position() - crowd.root->transform().position();
    EXPECT_LT((later - offset).magnitude(), 1e-3f);
    // Makes the offset check meaningful, as a crowd that had stopped would keep its offsets too.
    // Some 19 + 25 frames bring the root to about 8.8.
    EXPECT_GT(crowd.root->transform().position().z, 6.0f);
}

TEST_F(BystandersTest, HostileBystanderTakesTwoMembersInOneStepSparesTheRootAndLeavesOneEffect) {
    World world;
    NameLayers(world);
    GameObject* fx = world.CreateTemplateObject("fx_enemy");
    Crowd crowd(world, {0, 1, 0}, {10, 3, 4}, 100);
    world.BeginBatch();
    // Side by side 2.5 behind the root: the root passes the hostile bystander first.
    Ref<GameObject> left = MakeMember(crowd, {-0.6f, 0.5f, -2.5f});
    Ref<GameObject> right = MakeMember(crowd, {0.6f, 0.5f, -2.5f});
    Ref<NpcEnemy> hostile = MakeHostile(world, {0, 0.9f, 5}, fx);
    world.EndBatch();
    world.RunPendingStarts();
    // Copied now because the hostile bystander is gone by the time its effect is compared with
    // this spot.
    const Vector3 stood = hostile->transform().position();

    bool rootWentThrough = false;
    int frame = 0;
    // At most 100 frames, or 20 units. The members' boxes reach 2.3 behind the root and the
    // hostile box begins at z = 4.75, so the catch is due when the root is near 7.05, well inside
    // the limit.
    for (; frame < 100 && hostile; ++frame) {
        world.Frame(kDt);
        ASSERT_TRUE(crowd.root->IsAlive()) << "the crowd's root is never taken";
        float rootZ = crowd.root->transform().position().z;
        // The window is 0.6 wide and the root moves 0.2 a frame, so it cannot be stepped over.
        // Here the root is inside the hostile box while the members are still 2.5 behind.
        if (hostile && std::abs(rootZ - stood.z) < 0.3f) {
            rootWentThrough = true;
            EXPECT_TRUE(left && right) << "the root's touch takes no member either";
            EXPECT_EQ(LiveCopies(world, "fx_enemy"), 0);
        }
        // Checked after each frame: one member gone while the other is left would fail in the very
        // frame it happened.
        EXPECT_EQ(static_cast<bool>(left), static_cast<bool>(right)) << "both members go in the same frame";
    }
    // Without this the checks on the root's passage could have been skipped unnoticed.
    ASSERT_TRUE(rootWentThrough);
    EXPECT_FALSE(hostile);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(LiveCopies(world, "fx_enemy"), 1) << "one effect, however many members it took";
    // The single effect must stand where the hostile bystander stood and be unrotated.
    for (GameObject* g : world.RootObjects())
        if (g->name() == "fx_enemy") {
            EXPECT_LT((g->transform().position() - stood).magnitude(), 1e-4f);
            EXPECT_NEAR(Quaternion::Angle(g->transform().rotation(), Quaternion::identity()), 0, 1e-3f);
        }
}

TEST_F(BystandersTest, HostileBystanderLeavesItsEffectWhenTheSceneUnloadsAndItGoesWithTheScene) {
    World world;
    NameLayers(world);
    GameObject* fx = world.CreateTemplateObject("fx_enemy");
    fx->AddComponent<FxProbe>();
    // Runs for both loads below and places one hostile bystander each time, at z = 30 with no
    // crowd in the world. The lambda keeps a plain pointer to the template, which has to outlive
    // the first scene because the second one uses it again.
    world.SetSceneLoader([fx](World& w, int, std::string&) {
        MakeHostile(w, {0, 0.9f, 30}, fx);
        return true;
    });
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    world.Frame(kDt);
    // Neither the template itself nor loading the scene wakes a probe, so later counts come from
    // spawned effects alone.
    ASSERT_EQ(FxProbe::woken, 0);

    // Unlike LoadSceneNow this only requests the load; the next frame carries it out and unloads
    // the old scene, hostile bystander included.
    world.LoadScene(0);
    world.Frame(kDt);
    EXPECT_EQ(FxProbe::woken, 1) << "the untouched hostile bystander still spawned its effect";
    // Together with the count of 1 this shows a copy that came to life during the unload and was
    // removed along with the old scene.
    EXPECT_TRUE(world.FindObjectsOfType<FxProbe>(true).empty())
        << "the effect does not leak into the next scene";
    // Exactly one, so the old hostile bystander is gone and the one destroyed next belongs to the
    // new scene.
    ASSERT_EQ(world.FindObjectsOfType<NpcEnemy>().size(), 1u);

    // In the new scene a destruction leaves its effect standing as usual.
    Destroy(world.FindObjectOfType<NpcEnemy>()->gameObject());
    // Two frames: one for the destruction and the effect it leaves, and another to see that the
    // effect is still there afterwards.
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(FxProbe::woken, 2);
    EXPECT_EQ(world.FindObjectsOfType<FxProbe>().size(), 1u);
}

TEST_F(BystandersTest, AuthoredGroupJoinsWithItsFeetOnTheCrowdsGroundAndHostileLeavesItsEffect) {
    World world;
    NameLayers(world);
    // The level's pickup zone: 10 x 3 x 4, 1 above the crowd's root.
    Crowd crowd(world, {0, 1, 0}, {10, 3, 4}, 100);
    GameObject* group =
        Instantiate(Resources::LoadTemplate("NPC Group"), Vector3{0, 0, 8}, Quaternion::identity());
    ASSERT_NE(group, nullptr);
    // Collected before the run; joining moves the bystanders under the zone, so a later search
    // below the group would no longer find them.
    std::vector<NPC*> people = group->GetComponentsInChildren<NPC>();
    ASSERT_EQ(people.size(), 5u);
    for (NPC* n : people) {
        ASSERT_TRUE(n->render) << "each bystander names its shirt";
        EXPECT_EQ(n->render->gameObject()->name(), "Chest");
        // Both must be set before their active states are read. Waiting shows one look and hides
        // the other, and joining swaps them.
        ASSERT_TRUE(n->joinedLook && n->waitingLook) << "the authored looks of waiting and joined";
        EXPECT_FALSE(n->joinedLook->activeSelf());
        EXPECT_TRUE(n->waitingLook->activeSelf());
    }
    world.RunPendingStarts();
    // The root covers about 12 units and the zone's front about 14, enough to reach a group placed
    // at z = 8.
    for (int i = 0; i < 60; ++i) world.Frame(kDt);

    Material* blue = Resources::Load<Material>("PlayerBlue");
    // The root moves without gravity, so its height stays that of the ground. The zone's origin
    // lies 1 above it, so a model level with the zone would float by 1.
    const float ground = crowd.root->transform().position().y;
    for (NPC* n : people) {
        EXPECT_TRUE(n->isMove);
        EXPECT_EQ(n->transform().parent(), crowd.zone);
        EXPECT_EQ(n->render->sharedMaterial(), blue);
        EXPECT_TRUE(n->joinedLook->activeSelf()) << "a pursuer's cap once in the crowd";
        EXPECT_FALSE(n->waitingLook->activeSelf());
        // Compared in world space, because the model's local height says nothing about the ground
        // once its parent has moved under the zone.
        Transform* model = n->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        EXPECT_NEAR(model->position().y, ground, 1e-3f) << "a joined bystander runs on the crowd's ground";
    }

    // Far ahead of the root, which is near z = 12, so the destruction below and not a touch is
    // what leaves the effect.
    GameObject* hostile =
        Instantiate(Resources::LoadTemplate("NpcEnemy"), Vector3{0, 1, 100}, Quaternion::identity());
    ASSERT_NE(hostile, nullptr);
    Destroy(hostile);
    world.Frame(kDt);
    EXPECT_EQ(LiveCopies(world, "fx_enemy"), 1);
}
