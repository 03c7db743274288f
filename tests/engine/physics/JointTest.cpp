// Joints on the physics world (limits, bodies coming and going) and the ragdoll rig that switches
// a character between its animated pose and physics.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;
using namespace engine::test;

// A 1 m bar hanging from a pivot at the origin, started sideways so gravity swings it down.
struct Pendulum {
    PhysicsWorld world;
    Single bar;
    JointId joint;
    // Takes the description by value and fills in only the bar's side. The cases leave bodyB
    // unset, which ties the bar to the world.
    explicit Pendulum(JointDesc d) {
        bar = Make(world, BodyType::Dynamic, {1, 0, 0}, BoxDesc({1.0f, 0.1f, 0.1f}));
        d.bodyA = bar.body;
        // In the bar's own frame: its centre starts at (1, 0, 0), so (-1, 0, 0) from there is the
        // origin.
        d.anchor = {-1, 0, 0};  // the pivot, at the origin
        joint = world.CreateJoint(d);
    }
    // The bar's angle below the horizontal, in degrees, and how far its pivot end has drifted.
    float Angle() const {
        Vector3 p = world.Position(bar.body);
        // y is negated so that hanging lower counts as positive: level is 0, straight down is 90,
        // and the far side nears 180. Beyond that the sign flips to negative, so the largest angle
        // seen stays within 180.
        return std::atan2(-p.y, p.x) * 57.29578f;
    }
    float PivotDrift() const {
        // The joint holds this end at the origin, so its distance from there is the drift.
        return (world.Position(bar.body) + world.Rotation(bar.body) * Vector3{-1, 0, 0}).magnitude();
    }
};

TEST(Joint, HoldsThePivotAndKeepsWithinItsLimits) {
    struct Case {
        const char* name;
        JointDesc desc;
        float lowest, highest;  // bounds of the furthest swing below the horizontal
    };
    JointDesc hinge;
    hinge.kind = JointDesc::Hinge;
    // Turning about z keeps the swing in the x-y plane, where gravity acts and Angle() measures.
    hinge.axis = {0, 0, 1};
    hinge.minLimit = -30;
    hinge.maxLimit = 30;
    JointDesc freeHinge = hinge;
    freeHinge.useLimits = false;
    JointDesc cone;
    cone.kind = JointDesc::ConeTwist;
    // The cone's axis lies along the bar as it starts, so the two swing limits bound how far it
    // tips away from level.
    cone.axis = {1, 0, 0};
    cone.swing1Limit = cone.swing2Limit = 20;
    const Case cases[] = {
        {"hinge limited to 30 degrees", hinge, 25, 35},
        {"hinge without limits swings through to the far side", freeHinge, 150, 181},
        {"cone of 20 degrees", cone, 15, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pendulum p(c.desc);
        ASSERT_TRUE(p.joint);
        float most = 0;
        // 150 steps of 0.02 s make three seconds. The largest angle is kept because the bar may
        // swing back before the end.
        for (int i = 0; i < 150; ++i) {
            p.world.Step(0.02f);
            most = std::max(most, p.Angle());
            EXPECT_LT(p.PivotDrift(), 0.05f);
        }
        EXPECT_LT(most, c.highest);
        EXPECT_GT(most, c.lowest);  // it got there: gravity pulls it to the limit
    }
}

TEST(Joint, GoesWithEitherBodyAndRefusesWhatCannotBeJoined) {
    PhysicsWorld w;
    Single a = Make(w, BodyType::Dynamic, {0, 0, 0}, SphereDesc(0.2f));
    Single b = Make(w, BodyType::Dynamic, {0, 1, 0}, SphereDesc(0.2f));
    Single still = Make(w, BodyType::Kinematic, {0, 3, 0}, SphereDesc(0.2f));
    JointDesc d;
    d.bodyA = a.body;
    d.bodyB = b.body;
    JointId ab = w.CreateJoint(d);
    ASSERT_TRUE(ab);
    EXPECT_EQ(w.JointCount(), 1u);

    // Three requests that must be refused: a body joined to itself, a kinematic body with no
    // second body, and an id that was never handed out.
    JointDesc self = d;
    self.bodyB = a.body;
    JointDesc toWorldKinematic;
    toWorldKinematic.bodyA = still.body;
    JointDesc unknown = d;
    unknown.bodyB = BodyId{999};
    for (const JointDesc& bad : {self, toWorldKinematic, unknown}) EXPECT_FALSE(w.CreateJoint(bad));

    w.DestroyBody(b.body);
    EXPECT_FALSE(w.IsValid(ab));
    // Zero also shows that the refused requests left no joint behind.
    EXPECT_EQ(w.JointCount(), 0u);
    w.Step(0.02f);  // nothing dangles in Bullet
    w.DestroyJoint(ab);  // stale: ignored
}

TEST(Joint, TwoJointedBodiesDoNotCollideUnlessAsked) {
    for (bool collide : {false, true}) {
        SCOPED_TRACE(collide ? "collision on" : "collision off");
        PhysicsWorld w;
        // Without gravity, only the joint and the contact can move the boxes.
        w.SetGravity({0, 0, 0});
        // Overlapping boxes, as bones overlap at a shoulder.
        Single a = Make(w, BodyType::Dynamic, {0, 0, 0}, BoxDesc({1, 1, 1}), 1, 0);
        Single b = Make(w, BodyType::Dynamic, {0.5f, 0, 0}, BoxDesc({1, 1, 1}), 1, 0);
        JointDesc d;
        d.bodyA = b.body;
        d.bodyB = a.body;
        // In the frame of b, which is bodyA here: 0.5 - 0.25 = 0.25, halfway between the two
        // centres.
        d.anchor = {-0.25f, 0, 0};
        d.enableCollision = collide;
        ASSERT_TRUE(w.CreateJoint(d));
        bool touched = false;
        for (int i = 0; i < 5; ++i) {
            w.Step(0.02f);
            for (const ContactEvent& e : w.Contacts()) touched |= !e.trigger;
        }
        // The run with collision on must report a touch, which proves that the boxes really
        // overlap and that silence in the other run comes from the joint.
        EXPECT_EQ(touched, collide);
    }
}

// A two-bone character: a torso and an arm hanging from its shoulder.
struct RigScene : ::testing::Test {
    World world;
    GameObject* root = nullptr;
    Transform* torso = nullptr;
    Transform* arm = nullptr;
    RagdollRig* rig = nullptr;

    void SetUp() override {
        RegisterPhysicsTypes();
        world.time().fixedDeltaTime = 0.02f;
        root = world.CreateGameObject("Character");
        torso = &world.CreateGameObject("Torso", &root->transform())->transform();
        torso->localPosition({0, 1, 0});
        // A sibling of the torso, not its child, so under physics only the joint can keep the arm
        // at the shoulder.
        arm = &world.CreateGameObject("Arm", &root->transform())->transform();
        arm->localPosition({0.3f, 1.4f, 0});
        // The tilt gives the pose a rotation other than identity, so a lost rotation would show
        // when the pose is restored.
        arm->localRotation(Quaternion::Euler(0, 0, 30));
        RagdollBone t;
        t.part = "Torso";
        t.shape = RagdollShape::Box;
        t.size = {0.4f, 0.6f, 0.25f};
        t.center = {0, 0.3f, 0};
        RagdollBone a;
        a.part = "Arm";
        a.parent = "Torso";
        // Centred half its height below the arm's origin, so the capsule hangs down from the
        // shoulder: -0.25 + 0.5 / 2 = 0.
        a.center = {0, -0.25f, 0};
        a.height = 0.5f;
        a.radius = 0.06f;
        rig = root->AddComponent<RagdollRig>();
        rig->bones = {t, a};
        // For a rig, disabled means physics and enabled means animated. This round trip comes
        // after the bones are listed and leaves the rig animated, which is where each test starts.
        rig->enabled(false);
        rig->enabled(true);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    // Counts bodies in the physics world, not Rigidbody components: the components outlast the
    // switch back to animation, while this count drops to zero.
    size_t BodiesInWorld() { return PhysicsSystem::Of(world).bodyCount(); }
};

TEST_F(RigScene, AnimatedCostsNothingPhysicsTumblesAndBackRestoresThePose) {
    // A rig that has never been switched has made nothing.
    RagdollRig* fresh = world.CreateGameObject("Other")->AddComponent<RagdollRig>();
    fresh->bones = rig->bones;
    EXPECT_TRUE(fresh->Bodies().empty());
    EXPECT_EQ(fresh->gameObject()->transform().childCount(), 0);

    // Saved before the first fall, to compare with the pose that comes back.
    const Vector3 armPos = arm->localPosition();
    const Quaternion armRot = arm->localRotation();
    EXPECT_EQ(BodiesInWorld(), 0u);
    Steps(3);
    EXPECT_EQ(BodiesInWorld(), 0u);

    rig->enabled(false);  // physics
    ASSERT_EQ(rig->Bodies().size(), 2u);
    for (Rigidbody* rb : rig->Bodies()) {
        // A kinematic body does not fall, so the test makes each one dynamic itself.
        rb->isKinematic(false);
        EXPECT_TRUE(rb->isActiveAndEnabled());
    }
    EXPECT_EQ(BodiesInWorld(), 2u);
    EXPECT_TRUE(rig->simulated());
    // 0.6 s of falling with no floor in the scene, ample for the torso to drop from 1 to below
    // 0.9.
    Steps(30);
    auto* joint = arm->gameObject()->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(joint->isConnected());
    EXPECT_LT(torso->position().y, 0.9f);  // fell
    // The shoulder holds: the arm's origin stays at the point of the torso it started at.
    const Vector3 shoulderOnTorso = torso->TransformPoint(Vector3{0.3f, 0.4f, 0});
    // The offset is the starting arm minus the starting torso, (0.3, 1.4, 0) - (0, 1, 0). The
    // slack of 8 cm allows for some give in the joint while the bodies move.
    EXPECT_LT((arm->position() - shoulderOnTorso).magnitude(), 0.08f);

    rig->enabled(true);  // animated again
    EXPECT_EQ(BodiesInWorld(), 0u);
    // The joint component still exists, so the pointer stays good; only its connection is gone.
    EXPECT_FALSE(joint->isConnected());
    EXPECT_EQ(arm->localPosition(), armPos);
    EXPECT_EQ(torso->localPosition(), Vector3(0, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(arm->localRotation(), armRot), 0.0f, 1e-3f);
    Steps(3);
    EXPECT_EQ(torso->localPosition(), Vector3(0, 1, 0));  // nothing moves it any more
}

TEST_F(RigScene, SettlesAfterItsTimeLeavingTheBonesWhereTheyLay) {
    rig->settleTime = 0.5f;
    rig->enabled(false);
    for (Rigidbody* rb : rig->Bodies()) rb->isKinematic(false);
    // 10 steps are 0.2 s, short of the 0.5 s settle time; the 20 that follow bring the total to
    // 0.6 s.
    Steps(10);
    EXPECT_TRUE(rig->simulated());
    EXPECT_EQ(BodiesInWorld(), 2u);
    Steps(20);  // past half a second
    // The rig is still disabled here, so simulated() is not merely the opposite of enabled.
    EXPECT_FALSE(rig->simulated());
    EXPECT_EQ(BodiesInWorld(), 0u);
    const Vector3 lying = torso->localPosition();
    EXPECT_LT(lying.y, 0.9f);
    Steps(10);
    EXPECT_EQ(torso->localPosition(), lying);  // left as it lay
    rig->enabled(true);
    EXPECT_EQ(torso->localPosition(), Vector3(0, 1, 0));  // animation gets its pose back
}

}  // namespace

namespace {

// A six-bone humanoid (as the game's template lists it) dropped on a floor settles and sleeps, so
// ragdolls lying on the track cost nothing after a few seconds.
TEST(RagdollRigRest, ADroppedHumanoidComesToRestAndSleeps) {
    World world;
    RegisterPhysicsTypes();
    world.time().fixedDeltaTime = 0.02f;
    GameObject* floor = world.CreateGameObject("floor");
    // The centre sits half the floor's thickness down, which puts its top at y = 0.
    floor->transform().position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size({20, 1, 20});
    GameObject* root = world.CreateGameObject("character");
    struct Part {
        const char* name;
        Vector3 at;
    };
    // Where each bone has its origin, not its middle. All parts hang directly under the root, so
    // only the joints hold them together.
    const Part parts[] = {{"Torso", {0, 0.85f, 0}}, {"Head", {0, 1.45f, 0}},  {"ArmL", {-0.31f, 1.38f, 0}},
                          {"ArmR", {0.31f, 1.38f, 0}}, {"LegL", {-0.12f, 0.85f, 0}}, {"LegR", {0.12f, 0.85f, 0}}};
    for (const Part& p : parts) world.CreateGameObject(p.name, &root->transform())->transform().localPosition(p.at);
    // Sets what all the bones share; sizes, limits and joint kinds are added after each push.
    auto bone = [](const char* part, const char* parent, RagdollShape shape, Vector3 center, float mass) {
        RagdollBone b;
        b.part = part;
        b.parent = parent;
        b.shape = shape;
        b.center = center;
        b.mass = mass;
        return b;
    };
    std::vector<RagdollBone> bones = {bone("Torso", "", RagdollShape::Box, {0, 0.3f, 0}, 3),
                                      bone("Head", "Torso", RagdollShape::Sphere, {0, 0.17f, 0}, 1)};
    // Centred 0.3 above the torso's origin at 0.85, the box reaches from 0.85 to 1.45, where the
    // head starts.
    bones[0].size = {0.46f, 0.6f, 0.26f};
    bones[1].radius = 0.17f;
    bones[1].axis = {0, 1, 0};
    for (const char* arm : {"ArmL", "ArmR"}) {
        bones.push_back(bone(arm, "Torso", RagdollShape::Capsule, {0, -0.3f, 0}, 0.5f));
        bones.back().radius = 0.07f;
        bones.back().height = 0.66f;
        bones.back().swingLimit = 70;
    }
    for (const char* leg : {"LegL", "LegR"}) {
        bones.push_back(bone(leg, "Torso", RagdollShape::Capsule, {0, -0.42f, 0}, 1.2f));
        bones.back().radius = 0.08f;
        // The leg's capsule is centred 0.42 below its origin at 0.85, so it spans 0.85 down to
        // 0.01, just clear of the floor.
        bones.back().height = 0.84f;
        bones.back().joint = RagdollJoint::Hinge;
        // Turning about x lets a leg swing forwards and backwards but not sideways.
        bones.back().axis = {1, 0, 0};
        bones.back().minLimit = -90;
        bones.back().maxLimit = 30;
    }
    auto* rig = root->AddComponent<RagdollRig>();
    rig->bones = bones;
    rig->enabled(false);
    for (Rigidbody* rb : rig->Bodies()) rb->isKinematic(false);
    // A trigger reports overlaps but gives no contact response, so bones left as triggers would
    // fall through the floor. The search starts at the character's root and leaves the floor's
    // collider alone.
    for (Collider* c : root->GetComponentsInChildren<Collider>()) c->isTrigger(false);
    // Set once the bodies are dynamic, and the same for each, so the throw itself does not pull
    // the joints apart.
    for (Rigidbody* rb : rig->Bodies()) rb->velocity({3, 4, 0});
    int asleep = 0;
    // At most 400 frames, 8 s, ending early once six bodies sleep. The count restarts in each
    // frame, so they must all be asleep together; a body that slept and woke again does not count.
    for (int i = 0; i < 400 && asleep < 6; ++i) {
        world.Frame(0.02f);
        asleep = 0;
        for (Rigidbody* rb : rig->Bodies()) asleep += rb->IsSleeping() ? 1 : 0;
    }
    EXPECT_EQ(asleep, 6);
    EXPECT_GT(rig->Bodies()[0]->transform().position().y, 0.0f);  // on the floor, not through it
}

}  // namespace
