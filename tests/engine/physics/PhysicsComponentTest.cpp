// Rigidbody, colliders and the PhysicsSystem in a World: contact delivery, transform sync, bodies
// added and removed at run time, queries by collider layer, data-file registration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Reflection.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Records every contact callback as "tag:Kind:other collider's object".
class ContactLog : public Component {
public:
    Log* log = nullptr;
    std::string tag;
    std::function<void(ContactLog&, Collider&)> onEnter;  // trigger or collision enter
    Collision last;

    void OnTriggerEnter(Collider& o) override { Rec("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Rec("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Rec("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override { Rec("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const Collision& c) override { Rec("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const Collision& c) override { Rec("CollisionExit", *c.collider, &c); }

private:
    void Rec(const char* what, Collider& o, const Collision* c = nullptr) {
        if (c) last = *c;
        if (log) log->push_back(tag + ":" + what + ":" + o.gameObject()->name());
        if (onEnter && std::string(what).ends_with("Enter")) onEnter(*this, o);
    }
};

// Runs a function in FixedUpdate, before the physics step.
class FixedHook : public Component {
public:
    std::function<void()> fn;
    void FixedUpdate() override {
        if (fn) fn();
    }
};

int Count(const Log& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
}

struct PhysicsScene : ::testing::Test {
    Log log;  // before the world: teardown still calls back
    World world;

    void SetUp() override {
        RegisterPhysicsTypes();
        world.time().fixedDeltaTime = 0.02f;
    }
    GameObject* Box(const std::string& name, const Vector3& p, const Vector3& size,
                    Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform().position(p);
        go->AddComponent<BoxCollider>()->size(size);
        return go;
    }
    ContactLog* Listen(GameObject* go, const std::string& tag) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        l->tag = tag;
        return l;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
};

TEST_F(PhysicsScene, DroppedBoxEntersStaysEachStepAndExitsWhenLifted) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* box = Box("box", {0, 0.6f, 0}, {1, 1, 1});
    Rigidbody* rb = box->AddComponent<Rigidbody>();
    ContactLog* boxLog = Listen(box, "box");
    Listen(ground, "ground");
    world.RunPendingStarts();

    Steps(30);
    EXPECT_EQ(Count(log, "box:CollisionEnter:ground"), 1);
    EXPECT_EQ(Count(log, "ground:CollisionEnter:box"), 1);
    // Seen from the box the ground pushes up, and the impact came from below at falling speed.
    EXPECT_GT(boxLog->last.normal.y, 0.9f);
    EXPECT_GT(boxLog->last.impulse.y, 0.0f);
    EXPECT_EQ(boxLog->last.gameObject.get(), ground);
    EXPECT_EQ(boxLog->last.rigidbody.get(), nullptr);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);

    log.clear();
    Steps(5);
    EXPECT_EQ(Count(log, "box:CollisionStay:ground"), 5);
    EXPECT_EQ(Count(log, "ground:CollisionStay:box"), 5);

    log.clear();
    rb->useGravity(false);
    box->transform().position({0, 3, 0});  // code lifts it away
    Steps(1);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Count(log, "box:CollisionExit:ground"), 1);
    EXPECT_EQ(Count(log, "ground:CollisionExit:box"), 1);
}

// A resting box's collider leaves the world while it touches the ground: a collider that is
// only disabled still hears its Exit; a destroyed one has nothing to report, for either side.
TEST_F(PhysicsScene, ColliderLeavingWhileTouchingGetsExitOnlyWhileItExists) {
    enum class Leave { Disable, Destroy, DestroyImmediate };
    struct Case {
        Leave how;
        int stays;  // a deferred destroy still takes part in the step of its frame
        int exits;  // per side
    };
    for (Case c :
         {Case{Leave::Disable, 0, 1}, Case{Leave::Destroy, 1, 0}, Case{Leave::DestroyImmediate, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.how));
        Log local;
        World w;
        w.time().fixedDeltaTime = 0.02f;
        GameObject* ground = w.CreateGameObject("ground");
        ground->transform().position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size({10, 1, 10});
        GameObject* box = w.CreateGameObject("box");
        box->transform().position({0, 0.5f, 0});
        auto* collider = box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        for (GameObject* go : {ground, box}) {
            auto* l = go->AddComponent<ContactLog>();
            l->log = &local;
            l->tag = go->name();
        }
        w.RunPendingStarts();
        for (int i = 0; i < 5; ++i) w.Frame(0.02f);
        ASSERT_EQ(Count(local, "box:CollisionEnter:ground"), 1);

        local.clear();
        if (c.how == Leave::Disable) collider->enabled(false);
        if (c.how == Leave::Destroy) w.Destroy(collider);
        if (c.how == Leave::DestroyImmediate) w.DestroyImmediate(collider);
        for (int i = 0; i < 3; ++i) w.Frame(0.02f);
        EXPECT_EQ(Count(local, "box:CollisionExit:ground"), c.exits);
        EXPECT_EQ(Count(local, "ground:CollisionExit:box"), c.exits);
        EXPECT_EQ(Count(local, "box:CollisionStay:ground"), c.stays);
    }
}

// Two boxes land on the ground in the same step; the first Enter destroys the other box at once,
// so the events of that step that name it are skipped.
TEST_F(PhysicsScene, ColliderDestroyedByAnEarlierCallbackOfTheStepHearsNoMore) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* a = Box("a", {-2, 0.55f, 0}, {1, 1, 1});
    GameObject* b = Box("b", {2, 0.55f, 0}, {1, 1, 1});
    for (GameObject* go : {a, b}) go->AddComponent<Rigidbody>();
    ContactLog* groundLog = Listen(ground, "ground");
    Listen(a, "a");
    Listen(b, "b");
    Ref<GameObject> other;
    groundLog->onEnter = [&](ContactLog&, Collider& o) {
        if (other) return;
        other = o.gameObject() == a ? b : a;
        world.DestroyImmediate(other.get());
    };
    world.RunPendingStarts();

    Steps(10);
    const int enters = Count(log, "ground:CollisionEnter:a") + Count(log, "ground:CollisionEnter:b");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(Count(log, "a:CollisionEnter:ground") + Count(log, "b:CollisionEnter:ground"), 1);
    EXPECT_EQ(other.get(), nullptr);
}

TEST_F(PhysicsScene, TriggerVolumeEnteredAndLeftByABody) {
    GameObject* zone = Box("zone", {0, 0, 5}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger(true);
    GameObject* mover = Box("mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = mover->AddComponent<Rigidbody>();
    rb->useGravity(false);
    rb->velocity({0, 0, 10});
    Listen(zone, "zone");
    Listen(mover, "mover");
    // Two static triggers never report: a trigger pair needs a body.
    GameObject* other = Box("other", {0, 0, 5}, {1, 1, 1});
    other->GetComponent<BoxCollider>()->isTrigger(true);
    world.RunPendingStarts();

    Steps(100);
    EXPECT_EQ(Count(log, "zone:TriggerEnter:mover"), 1);
    EXPECT_EQ(Count(log, "mover:TriggerEnter:zone"), 1);
    EXPECT_EQ(Count(log, "zone:TriggerExit:mover"), 1);
    EXPECT_GT(Count(log, "zone:TriggerStay:mover"), 0);
    EXPECT_EQ(Count(log, "zone:TriggerEnter:other"), 0);
    EXPECT_EQ(Count(log, "mover:TriggerEnter:other"), 1);  // the body meets the second one
    // Trigger callbacks come before collision callbacks, enter before stay before exit.
    auto at = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
    EXPECT_LT(at("zone:TriggerEnter:mover"), at("zone:TriggerStay:mover"));
    EXPECT_LT(at("zone:TriggerStay:mover"), at("zone:TriggerExit:mover"));
}

// Who hears a child collider's contact: the child's object and the body's object, enabled or not.
TEST_F(PhysicsScene, CallbacksReachColliderObjectAndBodyObjectEvenWhenDisabled) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* root = world.CreateGameObject("root");
    root->transform().position({0, 1, 0});
    root->AddComponent<Rigidbody>();
    GameObject* foot = Box("foot", {0, 0.4f, 0}, {1, 0.2f, 1}, &root->transform());
    ContactLog* rootLog = Listen(root, "root");
    ContactLog* footLog = Listen(foot, "foot");
    rootLog->enabled(false);
    footLog->enabled(false);
    Listen(ground, "ground");
    world.RunPendingStarts();

    Steps(40);
    EXPECT_EQ(Count(log, "root:CollisionEnter:ground"), 1);
    EXPECT_EQ(Count(log, "foot:CollisionEnter:ground"), 1);
    // The ground hears of the collider it touched, once: not of the body's object separately.
    EXPECT_EQ(Count(log, "ground:CollisionEnter:foot"), 1);
    EXPECT_EQ(Count(log, "ground:CollisionEnter:root"), 0);
    EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
    EXPECT_EQ(rootLog->last.rigidbody.get(), nullptr);
}

TEST_F(PhysicsScene, ObjectDeactivatedByAnEarlierCallbackHearsNoMore) {
    GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger(true);
    GameObject* body = Box("body", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    body->AddComponent<Rigidbody>()->isKinematic(true);
    ContactLog* first = Listen(zone, "first");
    Listen(zone, "second");
    first->onEnter = [](ContactLog& self, Collider&) { self.gameObject()->SetActive(false); };
    world.RunPendingStarts();

    Steps(3);
    EXPECT_EQ(log, (Log{"first:TriggerEnter:body"}));
    EXPECT_FALSE(zone->GetComponent<BoxCollider>()->inWorld());
}

// A kinematic crowd-like root, moved by code, whose child trigger runs into a static gate that
// the root's handler removes from inside the callback.
TEST_F(PhysicsScene, KinematicRootTriggerMeetsGateOnceAndMayRemoveItInTheCallback) {
    enum class Removal { Destroy, DestroyImmediate, Deactivate };
    for (Removal how : {Removal::Destroy, Removal::DestroyImmediate, Removal::Deactivate}) {
        SCOPED_TRACE(static_cast<int>(how));
        Log local;
        World w;
        w.time().fixedDeltaTime = 0.02f;
        GameObject* gate = w.CreateGameObject("gate");
        gate->transform().position({0, 0, 3});
        auto* gc = gate->AddComponent<BoxCollider>();
        gc->size({4, 2, 0.5f});
        gc->isTrigger(true);
        Ref<GameObject> gateRef(gate);

        GameObject* root = w.CreateGameObject("crowd");
        root->AddComponent<Rigidbody>()->isKinematic(true);
        GameObject* area = w.CreateGameObject("area", &root->transform());
        auto* ac = area->AddComponent<BoxCollider>();
        ac->size({1, 1, 1});
        ac->isTrigger(true);
        auto* hook = root->AddComponent<FixedHook>();
        hook->fn = [root] { root->transform().Translate({0, 0, 0.25f}, true); };
        for (GameObject* go : {root, area}) {
            auto* l = go->AddComponent<ContactLog>();
            l->log = &local;
            l->tag = go->name();
        }
        root->GetComponent<ContactLog>()->onEnter = [&, how](ContactLog&, Collider& other) {
            GameObject* g = other.gameObject();
            if (how == Removal::Destroy) w.Destroy(g);
            if (how == Removal::DestroyImmediate) w.DestroyImmediate(g);
            if (how == Removal::Deactivate) g->SetActive(false);
        };
        w.RunPendingStarts();
        for (int i = 0; i < 40; ++i) w.Frame(0.02f);

        EXPECT_EQ(Count(local, "crowd:TriggerEnter:gate"), 1);
        EXPECT_EQ(Count(local, "area:TriggerEnter:gate"), 1);
        EXPECT_EQ(Count(local, "crowd:TriggerStay:gate"), 0);
        EXPECT_GT(root->transform().position().z, 9.0f);  // the crowd walked on
        EXPECT_EQ(gateRef.get() == nullptr, how != Removal::Deactivate);
    }
}

TEST_F(PhysicsScene, CodeWrittenPoseOfDynamicBodyReachesItBeforeTheNextStep) {
    GameObject* go = Box("crowd", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->useGravity(false);
    rb->constraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                    RigidbodyConstraints::FreezeRotationZ);
    rb->velocity({0, 0, 5});
    float pitch = 0;
    auto* hook = go->AddComponent<FixedHook>();
    hook->fn = [&] {
        pitch += 2;
        go->transform().eulerAngles({pitch, 0, 0});
    };
    world.RunPendingStarts();

    Steps(10);
    // Neither lost to the body's own (frozen) rotation nor lagging a step behind.
    EXPECT_NEAR(go->transform().eulerAngles().x, 20.0f, 0.01f);
    Quaternion q = rb->rotation();
    Quaternion want = Quaternion::Euler(20, 0, 0);
    EXPECT_NEAR(std::fabs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w), 1.0f, 1e-5f);
    // The velocity survives the rotation writes and the position comes back from the body.
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
    EXPECT_NEAR(go->transform().position().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsScene, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* pusher = Box("pusher", {0, 0.5f, -2}, {2, 1, 1});
    pusher->AddComponent<Rigidbody>()->isKinematic(true);
    GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    pusher->AddComponent<FixedHook>()->fn = [pusher] { pusher->transform().Translate({0, 0, 0.05f}, true); };
    world.RunPendingStarts();

    Steps(100);  // the pusher ends at z = 3
    EXPECT_GT(crate->transform().position().z, 3.4f);
}

TEST_F(PhysicsScene, BodiesAddedAndRemovedAtRunTime) {
    // A static box gains a body and falls; losing it again it stays where it is.
    GameObject* box = Box("box", {0, 5, 0}, {1, 1, 1});
    auto* col = box->GetComponent<BoxCollider>();
    world.RunPendingStarts();
    Steps(5);
    EXPECT_EQ(box->transform().position().y, 5.0f);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);

    Rigidbody* rb = box->AddComponent<Rigidbody>();
    EXPECT_EQ(col->attachedRigidbody(), rb);
    Steps(10);
    float y = box->transform().position().y;
    EXPECT_LT(y, 4.9f);
    world.Destroy(rb);
    Steps(1);  // destroyed at the end of this frame
    y = box->transform().position().y;
    Steps(10);
    EXPECT_EQ(box->transform().position().y, y);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_TRUE(col->inWorld());
    // Static where it stands: a ray finds it there.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), col);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);

    // A collider under two bodies re-attaches to the outer one when the inner one goes.
    GameObject* outer = world.CreateGameObject("outer");
    outer->transform().position({10, 0, 0});
    Rigidbody* outerRb = outer->AddComponent<Rigidbody>();
    outerRb->useGravity(false);
    GameObject* inner = world.CreateGameObject("inner", &outer->transform());
    Rigidbody* innerRb = inner->AddComponent<Rigidbody>();
    GameObject* leaf = Box("leaf", {10, 0, 1}, {1, 1, 1}, &inner->transform());
    auto* leafCol = leaf->GetComponent<BoxCollider>();
    EXPECT_EQ(leafCol->attachedRigidbody(), innerRb);
    world.DestroyImmediate(innerRb);
    EXPECT_EQ(leafCol->attachedRigidbody(), outerRb);
    outerRb->velocity({0, 3, 0});
    Steps(10);
    EXPECT_NEAR(leafCol->bounds().center().y, 0.6f, 1e-3f);  // carried by the outer body
}

// Runs a function when switched off.
class DisableHook : public Component {
public:
    std::function<void()> fn;
    void OnDisable() override {
        if (fn) fn();
    }
};

TEST_F(PhysicsScene, BodySwitchedOffWithItsObjectTakesItsCollidersAlong) {
    PhysicsWorld& physics = PhysicsSystem::Of(world).physicsWorld();
    Box("floor", {0, -1, 0}, {20, 1, 20});
    auto makeBody = [&](const std::string& name, float x) {
        GameObject* root = world.CreateGameObject(name);
        root->transform().position({x, 2, 0});
        root->AddComponent<Rigidbody>();
        root->AddComponent<BoxCollider>();
        DisableHook* hook = root->AddComponent<DisableHook>();  // called after the body's own
        Box(name + "-child", {x, 3, 0}, {1, 1, 1}, &root->transform());
        return hook;
    };
    makeBody("body", 0);
    world.RunPendingStarts();
    const size_t bodies = physics.BodyCount();  // floor and body, no static ones for the colliders
    ASSERT_EQ(bodies, 2u);
    GameObject* root = world.Find("body");
    auto* childCol = world.Find("body-child")->GetComponent<BoxCollider>();

    // Off and on again: everything leaves and comes back on the body.
    root->SetActive(false);
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_FALSE(childCol->inWorld());
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 1u);
    root->SetActive(true);
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 2u);
    EXPECT_TRUE(childCol->inWorld());
    EXPECT_EQ(childCol->attachedRigidbody(), root->GetComponent<Rigidbody>());

    // Destroyed: nothing stays behind.
    world.Destroy(root);
    Steps(2);
    EXPECT_EQ(physics.BodyCount(), 1u);

    // A callback that switches the object back on before its children are reached: the child's
    // collider was never switched off and is in the world again, on the body, by the next query.
    DisableHook* hook = makeBody("kept", 5);
    world.RunPendingStarts();
    GameObject* kept = world.Find("kept");
    hook->fn = [kept] { kept->SetActive(true); };
    kept->SetActive(false);
    auto* keptChild = world.Find("kept-child")->GetComponent<BoxCollider>();
    ASSERT_TRUE(keptChild->isActiveAndEnabled());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), keptChild);
    EXPECT_EQ(keptChild->attachedRigidbody(), kept->GetComponent<Rigidbody>());
}

TEST_F(PhysicsScene, EffectCopyThatGainsABodyFliesOnWithTheVelocityGiven) {
    GameObject* tmpl = world.CreateTemplateObject("fx");
    auto* sc = tmpl->AddComponent<SphereCollider>();
    sc->radius(0.3f);
    sc->isTrigger(true);
    world.RunPendingStarts();

    GameObject* copy = Instantiate(tmpl, {1, 2, 3}, Quaternion::identity());
    Rigidbody* rb = copy->AddComponent<Rigidbody>();
    rb->useGravity(false);
    rb->velocity({0, 0, 12});
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    Steps(10);
    EXPECT_NEAR(copy->transform().position().z, 3 + 12 * 0.2f, 1e-3f);
    EXPECT_NEAR(copy->transform().position().y, 2.0f, 1e-5f);
}

// Forces by mode on two masses; values written before the body joins the world are kept.
TEST_F(PhysicsScene, ForceModesAndSettingsWrittenBeforeTheBodyExists) {
    struct Case {
        ForceMode mode;
        float dvLight, dvHeavy;  // after one 0.02 s step of a push of 10, masses 1 and 4
    };
    const Case cases[] = {{ForceMode::Force, 0.2f, 0.05f},
                          {ForceMode::Acceleration, 0.2f, 0.2f},
                          {ForceMode::Impulse, 10, 2.5f},
                          {ForceMode::VelocityChange, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World w;
        w.time().fixedDeltaTime = 0.02f;
        Rigidbody* bodies[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* go = w.CreateGameObject("b");
            go->SetActive(false);
            go->transform().position({i * 5.0f, 0, 0});
            go->AddComponent<BoxCollider>();
            bodies[i] = go->AddComponent<Rigidbody>();
            bodies[i]->mass(i == 0 ? 1.0f : 4.0f);
            bodies[i]->useGravity(false);
            bodies[i]->velocity({0, 1, 0});  // kept until the body joins
            go->SetActive(true);
            bodies[i]->AddForce({10, 0, 0}, c.mode);
        }
        w.Frame(0.02f);
        EXPECT_NEAR(bodies[0]->velocity().x, c.dvLight, 1e-4f);
        EXPECT_NEAR(bodies[1]->velocity().x, c.dvHeavy, 1e-4f);
        EXPECT_NEAR(bodies[1]->velocity().y, 1.0f, 1e-4f);
    }
}

TEST_F(PhysicsScene, SpeedCapWrittenEveryStepHoldsAndGravityChangeApplies) {
    GameObject* go = Box("runner", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    go->AddComponent<FixedHook>()->fn = [rb] {
        rb->AddForce({0, 0, 50}, ForceMode::Acceleration);
        Vector3 v = rb->velocity();
        if (v.z > 8) rb->velocity({0, v.y, 8});
    };
    world.RunPendingStarts();
    Steps(50);
    EXPECT_LE(rb->velocity().z, 8.0f + 50 * 0.02f + 1e-4f);  // at most one step's gain past the cap
    EXPECT_LT(rb->velocity().y, -5.0f);

    Physics::gravity({0, 9.81f, 0});
    EXPECT_EQ(world.gravity(), Vector3(0, 9.81f, 0));
    float vy = rb->velocity().y;
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, vy + 9.81f * 0.2f, 1e-3f);
}

// The explosion pattern: every collider in the sphere on the masked layers pushes its body once.
TEST_F(PhysicsScene, ExplosionPushesOncePerColliderInsideTheMaskedSphere) {
    const int debris = 8;
    GameObject* body = world.CreateGameObject("body");
    body->transform().position({0, 0, 2});
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    rb->useGravity(false);
    rb->mass(2);
    Box("partA", {0, 0, 2}, {0.2f, 0.2f, 0.2f}, &body->transform());
    Box("partB", {0, 0, 2.5f}, {0.2f, 0.2f, 0.2f}, &body->transform());
    GameObject* hidden = Box("hidden", {0, 0, 3}, {0.2f, 0.2f, 0.2f}, &body->transform());
    hidden->layer(debris);  // same body, layer outside the mask
    Box("far", {0, 0, 9}, {0.2f, 0.2f, 0.2f}, &body->transform());
    world.RunPendingStarts();

    uint32_t mask = Physics::AllLayers & ~(1u << debris);
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 4, mask);
    ASSERT_EQ(found.size(), 2u);
    for (Collider* c : found)
        c->attachedRigidbody()->AddExplosionForce(10, {0, 0, 0}, 4, 0, ForceMode::Impulse);
    Steps(1);
    // Both pushes use the body's centre of mass (its origin here, at 2 m): 10 * (1 - 2/4) / 2 kg each.
    EXPECT_NEAR(rb->velocity().z, 2 * 10 * 0.5f / 2, 1e-3f);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.3f, Physics::AllLayers).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.3f, mask).size(), 0u);
}

TEST_F(PhysicsScene, LayerMatrixAndTriggerQueries) {
    const int a = 8, b = 9;
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    ground->layer(a);
    GameObject* ghost = Box("ghost", {0, 2, 0}, {1, 1, 1});
    ghost->layer(b);
    ghost->AddComponent<Rigidbody>();
    GameObject* zone = Box("zone", {8, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->isTrigger(true);
    Physics::IgnoreLayerCollision(a, b);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(b, a));
    world.RunPendingStarts();
    Steps(60);
    EXPECT_LT(ghost->transform().position().y, -2.0f);  // fell through

    EXPECT_EQ(Physics::OverlapSphere({8, 0, 0}, 0.1f).size(), 1u);
    EXPECT_EQ(
        Physics::OverlapSphere({8, 0, 0}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
        0u);
    EXPECT_TRUE(Physics::Raycast({8, 5, 0}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast({8, 5, 0}, {0, -1, 0}, 100, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsScene, ColliderShapeScaleAndBounds) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().localScale({2, 2, 2});
    GameObject* go = world.CreateGameObject("capsule", &parent->transform());
    go->transform().localPosition({1, 0, 0});
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->radius(0.5f);
    cap->height(3);
    cap->direction(2);
    cap->center({0, 1, 0});
    Aabb b = cap->bounds();  // centre (2, 2, 0); radius 1, half length 3 along z
    EXPECT_NEAR(b.min.x, 1, 1e-4f);
    EXPECT_NEAR(b.max.y, 3, 1e-4f);
    EXPECT_NEAR(b.max.z, 3, 1e-4f);
    world.RunPendingStarts();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 2, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 3, 1e-3f);
    // Scaling the parent at run time reaches the shape.
    parent->transform().localScale({1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({1, 1, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
}

// A collider two levels below its body follows the body, the transform in between and the body's scale.
TEST_F(PhysicsScene, ColliderBelowItsBodyFollowsWhatLiesBetween) {
    GameObject* root = world.CreateGameObject("root");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic(true);
    GameObject* arm = world.CreateGameObject("arm", &root->transform());
    GameObject* hand = Box("hand", {0, 0, 0}, {1, 1, 1}, &arm->transform());
    hand->transform().localPosition({2, 0, 0});
    world.RunPendingStarts();
    RaycastHit hit;
    auto hitX = [&](float y) {
        return Physics::Raycast({10, y, 0}, {-1, 0, 0}, hit) ? hit.point.x : -100.0f;
    };
    Steps(1);
    EXPECT_NEAR(hitX(0), 2.5f, 1e-3f);
    root->transform().position({0, 5, 0});  // the body moves: the box rides along
    Steps(1);
    EXPECT_NEAR(hitX(5), 2.5f, 1e-3f);
    arm->transform().localPosition({1, 0, 0});  // the arm moves within the body
    Steps(1);
    EXPECT_NEAR(hitX(5), 3.5f, 1e-3f);
    root->transform().localScale({2, 2, 2});  // the body grows: so does its box, further out
    Steps(1);
    EXPECT_NEAR(hitX(5), 7.0f, 1e-3f);
}

TEST(PhysicsRegistration, FieldsAndEnumsReadByName) {
    RegisterPhysicsTypes();
    World world;
    const TypeInfo* info = TypeRegistry::Get().Find("Rigidbody");
    ASSERT_NE(info, nullptr);
    Rigidbody rb;
    std::string error;
    ASSERT_TRUE(ReadFieldsJson(
        rb, *info,
        R"({"mass": 3, "isKinematic": true, "constraints": ["FreezeRotation", "FreezePositionX"],
                                   "collisionDetectionMode": "ContinuousDynamic"})",
        error))
        << error;
    EXPECT_EQ(rb.mass(), 3.0f);
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_EQ(rb.constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    EXPECT_EQ(rb.collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    EXPECT_FALSE(ReadFieldsJson(rb, *info, R"({"constraints": ["FreezeEverything"]})", error, "crowd.json"));
    EXPECT_NE(error.find("FreezeEverything"), std::string::npos);

    const TypeInfo* box = TypeRegistry::Get().Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    BoxCollider bc;
    ASSERT_TRUE(
        ReadFieldsJson(bc, *box, R"({"size": [1, 2, 3], "isTrigger": true, "center": [0, 1, 0]})", error))
        << error;
    EXPECT_EQ(bc.size(), Vector3(1, 2, 3));
    EXPECT_TRUE(bc.isTrigger());
    EXPECT_EQ(bc.center(), Vector3(0, 1, 0));
    ASSERT_NE(TypeRegistry::Get().Find("SphereCollider"), nullptr);
    ASSERT_NE(TypeRegistry::Get().Find("CapsuleCollider"), nullptr);
}

}  // namespace

TEST_F(PhysicsScene, FrictionOfEitherSideDecidesHowFastASlidingBoxSlows) {
    struct Case {
        float boxFriction, floorFriction;
        bool keepsSpeed;
    } cases[] = {{0, 0.5f, true}, {0.5f, 0, true}, {0.5f, 0.5f, false}};
    for (const Case& c : cases) {
        World w;
        GameObject* floor = w.CreateGameObject("Floor");
        floor->transform().localScale({50, 1, 200});
        floor->AddComponent<BoxCollider>()->friction(c.floorFriction);
        GameObject* box = w.CreateGameObject("Box");
        box->transform().position({0, 1.0f, 0});
        auto* rb = box->AddComponent<Rigidbody>();
        rb->constraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                        RigidbodyConstraints::FreezeRotationZ);
        box->AddComponent<BoxCollider>()->friction(c.boxFriction);
        for (int i = 0; i < 25; ++i) w.Frame(0.02f);  // settle on the floor
        rb->velocity({0, 0, 10});
        for (int i = 0; i < 50; ++i) w.Frame(0.02f);
        float vz = rb->velocity().z;
        if (c.keepsSpeed)
            EXPECT_NEAR(vz, 10, 0.05f) << c.boxFriction << " on " << c.floorFriction;
        else
            EXPECT_LT(vz, 8) << c.boxFriction << " on " << c.floorFriction;
    }
}
