// Lifecycle order, activation, deferred destruction and handles.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using test::CallLog;
using test::Probe;

namespace {

// The probe receives the address of the log, so the log must stay alive as long as the probe can
// still report a callback.
Probe* AddProbe(GameObject* go, CallLog& log, std::string tag) {
    return go->AddComponent<Probe>(&log, std::move(tag));
}

}  // namespace

TEST(Lifecycle, BatchWakesEverythingBeforeAnyStartAndSkipsInactive) {
    CallLog log;  // outlives the world, whose teardown still logs
    World world;
    world.BeginBatch();
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B", &a->transform());
    // B goes inactive before its probe is added, so the batch has a component that must stay
    // silent when it ends.
    b->SetActive(false);
    GameObject* c = world.CreateGameObject("C");
    // Components are added after all objects exist, as a loader does.
    AddProbe(a, log, "a");
    AddProbe(b, log, "b");
    AddProbe(c, log, "c1");
    AddProbe(c, log, "c2");
    EXPECT_TRUE(log.empty()) << "nothing wakes inside a batch";
    world.EndBatch();
    // Runs the starts without a whole frame, so the log can be checked before an update happens.
    world.RunPendingStarts();
    // Each component gets its OnEnable right after its own Awake, before the next component wakes.
    // Starts form a second round in the same order. B's probe is missing from both rounds.
    EXPECT_EQ(log, (CallLog{"a:Awake", "a:OnEnable", "c1:Awake", "c1:OnEnable", "c2:Awake", "c2:OnEnable",
                            "a:Start", "c1:Start", "c2:Start"}));

    // The inactive child wakes when it is first activated, and starts before its first update.
    log.clear();
    b->SetActive(true);
    EXPECT_EQ(log, (CallLog{"b:Awake", "b:OnEnable"}));
    log.clear();
    world.Frame(0.016f);
    EXPECT_EQ(log, (CallLog{"b:Start"}));
    // One frame gave both the Start and one update, so activation outside a frame costs no extra
    // frame of waiting.
    EXPECT_EQ(b->GetComponent<Probe>()->updates, 1);
}

TEST(Lifecycle, EnableCallbacksOnEveryActivationChange) {
    CallLog log;  // outlives the world, whose teardown still logs
    World world;
    GameObject* parent = world.CreateGameObject("P");
    GameObject* child = world.CreateGameObject("C", &parent->transform());
    Probe* p = AddProbe(child, log, "c");
    EXPECT_EQ(log, (CallLog{"c:Awake", "c:OnEnable"}));
    log.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    p->enabled(false);
    p->enabled(false);  // no change, no call
    p->enabled(true);
    child->SetActive(false);
    p->enabled(false);  // disabled while inactive: nothing to call
    child->SetActive(true);
    // Traced: parent off and on gives the first pair, the component switched off and on gives the
    // second, and child off gives the last OnDisable. Reactivating the child adds nothing, since
    // the component itself is disabled by then.
    EXPECT_EQ(log, (CallLog{"c:OnDisable", "c:OnEnable", "c:OnDisable", "c:OnEnable", "c:OnDisable"}));

    // A disabled component on an active object is awake but never started or updated.
    world.Frame(0.02f);
    EXPECT_EQ(p->updates, 0);
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotStarted) {
    CallLog log;  // outlives the world, whose teardown still logs
    World world;
    GameObject* late = world.CreateGameObject("L");
    late->SetActive(false);
    Probe* q = AddProbe(late, log, "q");
    q->enabled(false);
    log.clear();
    late->SetActive(true);
    // Awake depends on the object being active and OnEnable also on the component being enabled,
    // so only the first is logged here.
    EXPECT_EQ(log, (CallLog{"q:Awake"}));
    world.Frame(0.02f);
    EXPECT_EQ(q->updates, 0);
    q->enabled(true);
    world.Frame(0.02f);
    // The log was not cleared after activation, so this also shows that enabling the component
    // does not wake it a second time.
    EXPECT_EQ(log, (CallLog{"q:Awake", "q:OnEnable", "q:Start"}));
    EXPECT_EQ(q->updates, 1);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    CallLog log;  // outlives the world, whose teardown still logs
    World world;
    GameObject* root = world.CreateGameObject("Root");
    GameObject* child = world.CreateGameObject("Child", &root->transform());
    AddProbe(root, log, "r");
    Probe* cp = AddProbe(child, log, "c");
    // These handles are taken while everything is alive. They can be tested after the frame, when
    // the raw pointers root, child and cp may no longer be used.
    Ref<GameObject> rootRef = root;
    Ref<GameObject> childRef = child;
    Ref<Probe> probeRef = cp;
    Ref<Transform> childTransform = &child->transform();
    world.Frame(0.02f);
    log.clear();

    bool seenDuringFrame = false;
    Probe* killer = world.CreateGameObject("K")->AddComponent<Probe>();
    killer->onUpdate = [&](Probe&) {
        // The callback dereferences rootRef further down, so it must leave early once the handle
        // has emptied.
        if (!rootRef) return;
        world.Destroy(rootRef.get());
        world.Destroy(rootRef.get());  // twice is harmless
        // Sampled after both Destroy calls: the object and its component must still be reachable
        // for the rest of the update.
        seenDuringFrame = static_cast<bool>(rootRef) && rootRef->GetComponent<Probe>() != nullptr;
    };
    world.Frame(0.02f);
    EXPECT_TRUE(seenDuringFrame);
    // The whole subtree is disabled first, parent before child, and only then destroyed in the
    // same order. The second Destroy call adds no second set of callbacks.
    EXPECT_EQ(log, (CallLog{"r:OnDisable", "c:OnDisable", "r:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(world.Find("Child"), nullptr);
    // Only the killer's own object "K" is left as a root.
    EXPECT_EQ(world.RootObjects().size(), 1u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    CallLog log;  // outlives the world, whose teardown still logs
    World world;
    GameObject* go = world.CreateGameObject("G");
    Probe* p = AddProbe(go, log, "p");
    Ref<Probe> ref = p;
    world.Destroy(p);
    // The removal is carried out by the frame, so p must not be used after this; the handle tells
    // that it is gone.
    world.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(log.back(), "p:OnDestroy");
}

TEST(Lifecycle, SpawnedDuringUpdateStartsBeforeItsFirstUpdateAndOrderIsCreationOrder) {
    World world;
    std::vector<std::string> order;
    Probe* first = world.CreateGameObject("1")->AddComponent<Probe>();
    Probe* second = world.CreateGameObject("2")->AddComponent<Probe>();
    Probe* spawned = nullptr;
    first->onUpdate = [&](Probe&) {
        order.push_back("1");
        // Two frames run, so without this test a second object would be spawned and the expected
        // order would no longer hold.
        if (!spawned) {
            spawned = world.CreateGameObject("3")->AddComponent<Probe>();
            // Start records whether an update has already slipped in before it, which would show
            // up as "3:late-start".
            spawned->onStart = [&](Probe& p) { order.push_back(p.updates == 0 ? "3:start" : "3:late-start"); };
            spawned->onUpdate = [&](Probe&) { order.push_back("3"); };
        }
    };
    second->onUpdate = [&](Probe&) { order.push_back("2"); };
    world.Frame(0.02f);
    world.Frame(0.02f);
    // In the first frame only 1 and 2 update. The spawned probe starts before the second frame's
    // updates begin, and there it updates last because it was created last.
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3:start", "1", "2", "3"}));
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
    World world;
    GameObject* go = world.CreateGameObject("G");
    Ref<GameObject> ref = go;
    world.Destroy(go, 0.1f);
    // Game time is 0.05 s here, short of the 0.1 s delay. The next frame brings it to 0.11 s,
    // which is past it.
    world.Frame(0.05f);
    EXPECT_TRUE(ref);
    world.Frame(0.06f);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ReparentingFollowsTheNewParentsActiveState) {
    CallLog log;  // outlives the world, whose teardown still logs
    World world;
    GameObject* off = world.CreateGameObject("Off");
    off->SetActive(false);
    GameObject* go = world.CreateGameObject("G");
    AddProbe(go, log, "g");
    log.clear();
    // The object's own active flag is not touched: moving it under an inactive parent is enough to
    // disable the probe, and returning it to the root enables it again.
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform().SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(log, (CallLog{"g:OnDisable", "g:OnEnable"}));
}

TEST(Lifecycle, StartWaitsWhenSwitchedOffInTheFrameItWasAdded) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so both ways of switching
        // off share one test body.
        void (*off)(Probe&);
        void (*on)(Probe&);
    };
    const Case cases[] = {
        {"component disabled", [](Probe& p) { p.enabled(false); }, [](Probe& p) { p.enabled(true); }},
        {"object deactivated", [](Probe& p) { p.gameObject()->SetActive(false); },
         [](Probe& p) { p.gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        World world;
        Probe* spawner = world.CreateGameObject("Spawner")->AddComponent<Probe>();
        Probe* added = nullptr;
        spawner->onUpdate = [&](Probe&) {
            // Spawns once. The new probe is created and switched off inside the same update,
            // before its Start has had a chance to run.
            if (added) return;
            added = AddProbe(world.CreateGameObject("New"), log, "n");
            c.off(*added);
        };
        // Two frames, so that a Start merely postponed to the following frame would also be
        // caught.
        world.Frame(0.02f);
        world.Frame(0.02f);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(std::count(log.begin(), log.end(), "n:Start"), 0);
        EXPECT_EQ(added->updates, 0);
        c.on(*added);
        world.Frame(0.02f);
        world.Frame(0.02f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "n:Start"), 1) << "once, when switched on";
        // Both frames after switching on count, so the Start and the first update fall in the same
        // frame.
        EXPECT_EQ(added->updates, 2);
    }
}

TEST(Lifecycle, SwitchedOnDuringAPassRunsInItOnlyWhenItsPlaceComesLater) {
    World world;
    std::vector<std::string> order;
    auto make = [&](const char* name) {
        Probe* p = world.CreateGameObject(name)->AddComponent<Probe>();
        // The name is captured as a pointer, which is fine for the string literals passed here.
        // The vector is captured by reference and must outlive the updates.
        p->onUpdate = [&order, name](Probe&) { order.push_back(name); };
        return p;
    };
    Probe* a = make("a");
    Probe* b = make("b");
    Probe* c = make("c");
    // Lets all three probes start first, so the later frames show only the effect of switching.
    world.Frame(0.02f);
    a->enabled(false);
    c->gameObject()->SetActive(false);
    world.Frame(0.02f);
    order.clear();
    bool switched = false;
    b->onUpdate = [&](Probe&) {
        order.push_back("b");
        // The switching happens in one pass only; the second pass then shows the settled order.
        if (switched) return;
        switched = true;
        a->enabled(true);                  // before b in creation order: waits for the next pass
        c->gameObject()->SetActive(true);  // after b: runs in this one, once however often toggled
        c->enabled(false);
        c->enabled(true);
    };
    world.Frame(0.02f);
    world.Frame(0.02f);
    // The first pass gives b, c and the second a, b, c. The repeated toggling of c neither drops
    // it nor runs it twice.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "b", "c"}));
}

TEST(Lifecycle, ObjectListsKeepCreationOrderThroughDestroysAndTheirClosingUp) {
    World world;
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i) {
        made.push_back(world.CreateGameObject(std::to_string(i)));
        made.back()->AddComponent<Probe>();
    }
    // Three rounds of destroys: the lists hold holes after the first and close up later.
    for (int round = 0; round < 3; ++round) {
        // Round r destroys the indices that leave remainder r when divided by 4, ten at a time. No
        // index comes up twice, so a pointer to a destroyed object is never used. The ten with
        // remainder 3 survive.
        for (int i = round; i < 40; i += 4) world.Destroy(made[i]);
        world.Frame(0.02f);
    }
    // Created after the destroys: it must be listed at the end and not take over the place of a
    // destroyed object.
    world.CreateGameObject("new")->AddComponent<Probe>();
    std::vector<std::string> expected;
    for (int i = 3; i < 40; i += 4) expected.push_back(std::to_string(i));
    expected.push_back("new");
    std::vector<std::string> roots, found;
    for (GameObject* go : world.RootObjects()) roots.push_back(go->name());
    for (Probe* p : world.FindObjectsOfType<Probe>()) found.push_back(p->gameObject()->name());
    EXPECT_EQ(roots, expected);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(world.ObjectCount(), expected.size());
    world.Frame(0.02f);
    for (Probe* p : world.FindObjectsOfType<Probe>())
        EXPECT_EQ(p->updates, p->gameObject()->name() == "new" ? 1 : 4);
}
