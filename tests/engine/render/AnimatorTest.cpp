// Animator parameters and the pose drivers that read them: triggers consumed once, poses per
// parameter, stride rate following the playback speed, wheels turning by distance travelled.
#include <gtest/gtest.h>

#include <functional>

#include "EffectTestScene.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/VehiclePose.h"

namespace engine {
namespace {

using test::EffectTestScene;

// No frame is run in this test, so each setter must show in the very next getter. The first four
// reads cover names never written: false, 0.0f and 0 come back unless the caller passes a
// fallback.
TEST(Animator, ParametersRoundTripAndDefault) {
    EffectTestScene s;
    auto* a = s.Make("member")->AddComponent<Animator>();
    EXPECT_FALSE(a->GetBool("isMove"));
    EXPECT_TRUE(a->GetBool("isOnGround", true));  // unset: the caller's fallback
    EXPECT_EQ(a->GetFloat("blend"), 0.0f);
    EXPECT_EQ(a->GetInteger("variant"), 0);

    a->SetBool("isMove", true);
    a->SetBool("isOnGround", false);
    a->SetFloat("blend", 0.75f);
    a->SetInteger("variant", 3);
    EXPECT_TRUE(a->GetBool("isMove"));
    // The stored false must win over the fallback of true; the fallback counts only while the name
    // is unset.
    EXPECT_FALSE(a->GetBool("isOnGround", true));
    EXPECT_EQ(a->GetFloat("blend"), 0.75f);
    EXPECT_EQ(a->GetInteger("variant"), 3);
    // Different kinds do not share a name space.
    EXPECT_EQ(a->GetFloat("isMove"), 0.0f);
    // A name already there is written over in place.
    a->SetBool("isMove", false);
    a->SetInteger("variant", 5);
    // The fallback is true so that false can only come from the stored value.
    EXPECT_FALSE(a->GetBool("isMove", true));
    EXPECT_EQ(a->GetInteger("variant"), 5);

    // A trigger stays set until something clears it, either ResetTrigger or ConsumeTrigger.
    // Consuming both reports and clears, which is why the second ConsumeTrigger in a row returns
    // false.
    a->SetTrigger("isThrow");
    EXPECT_TRUE(a->IsTriggerSet("isThrow"));
    a->ResetTrigger("isThrow");
    EXPECT_FALSE(a->IsTriggerSet("isThrow"));
    a->SetTrigger("isThrow");
    EXPECT_TRUE(a->ConsumeTrigger("isThrow"));
    EXPECT_FALSE(a->ConsumeTrigger("isThrow"));
}

// A humanoid as the models build it: limbs hang from their joints below a root.
struct Humanoid {
    // These point at objects living in the scene's world, so the scene has to be declared before
    // the Humanoid and outlive it.
    GameObject* root;
    Animator* animator;
    CharacterPose* pose;

    // Each part is a direct child of the root and carries a name the pose driver looks up, so
    // renaming one here detaches it from its pose. The parts already exist when CharacterPose is
    // added.
    Humanoid(EffectTestScene& s) {
        root = s.Make("member");
        auto part = [&](const char* name, Vector3 at) {
            s.Make(name, &root->transform())->transform().localPosition(at);
        };
        part("Torso", {0, 1.1f, 0});
        part("Head", {0, 1.6f, 0});
        part("ArmL", {-0.3f, 1.4f, 0});
        part("ArmR", {0.3f, 1.4f, 0});
        part("LegL", {-0.12f, 0.8f, 0});
        part("LegR", {0.12f, 0.8f, 0});
        animator = root->AddComponent<Animator>();
        pose = root->AddComponent<CharacterPose>();
    }
    // Where the end of a limb 0.6 m long is, in the character's own space.
    Vector3 Tip(CharacterPose::Part p) const {
        Transform* t = pose->PartTransform(p);
        // Subtracting the joint's position turns the point into an offset from the joint, which
        // works because the limbs are direct children of the root. For ArmL hanging straight, the
        // tip is at (-0.3, 0.8, 0) and the joint at (-0.3, 1.4, 0), giving (0, -0.6, 0). A limb
        // raised straight up gives y = +0.6, and negative z is behind the character.
        return root->transform().InverseTransformPoint(t->TransformPoint({0, -0.6f, 0})) - t->localPosition();
    }
};

TEST(CharacterPose, ThrowTriggerIsConsumedOnceAndPlaysOnce) {
    EffectTestScene s;
    Humanoid h(s);
    h.animator->SetBool("isMove", true);
    s.Run(0.2f);
    h.animator->SetTrigger("isThrow");
    // A single frame has to be enough for the driver to take the trigger and begin the throw.
    s.Run(EffectTestScene::kFrame);
    EXPECT_FALSE(h.animator->IsTriggerSet("isThrow"));
    EXPECT_TRUE(h.pose->isThrowing());
    // The extra 0.1 s is five frames of margin past the end of the throw.
    s.Run(h.pose->throwDuration + 0.1f);
    EXPECT_FALSE(h.pose->isThrowing());
    // Fifty more frames would show a second throw if the trigger had survived the first.
    s.Run(1.0f);
    EXPECT_FALSE(h.pose->isThrowing());
    EXPECT_EQ(h.pose->state(), CharacterPoseState::Run);  // the throw played over the run
}

struct PoseCase {
    // The name becomes the suffix of the generated test name, so it must be unique and hold only
    // letters and digits.
    const char* name;
    std::function<void(Animator&)> set;
    CharacterPoseState state;
    // A check on the settled pose, in the character's space.
    std::function<bool(const Humanoid&)> looks;
};

// The fixture is empty because each case builds its own scene and humanoid, leaving no parameters
// or pose behind for the next.
class CharacterPoses : public testing::TestWithParam<PoseCase> {};

TEST_P(CharacterPoses, ParametersPickThePose) {
    const PoseCase& c = GetParam();
    EffectTestScene s;
    Humanoid h(s);
    // Parameters are set before the first frame, so the driver never sees the character without
    // them.
    c.set(*h.animator);
    // Twenty-five frames let blends and short one-off poses finish, so the check sees the pose the
    // character settles in.
    s.Run(0.5f);
    EXPECT_EQ(h.pose->state(), c.state);
    EXPECT_TRUE(c.looks(h)) << "ArmL tip " << h.Tip(CharacterPose::ArmL).x << ","
                            << h.Tip(CharacterPose::ArmL).y << "," << h.Tip(CharacterPose::ArmL).z;
}

using P = CharacterPose;
// The limits in the checks are offsets of a 0.6 m limb from its joint. An idle arm with y below
// -0.55 is within about 24 degrees of straight down, a leg below -0.59 within about 10. An
// airborne arm more than 0.4 out to the side is at least 42 degrees away from hanging.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterPoses,
    testing::Values(
        PoseCase{"Idle", [](Animator&) {}, CharacterPoseState::Idle,
                 [](const Humanoid& h) { return h.Tip(P::ArmL).y < -0.55f && h.Tip(P::LegL).y < -0.59f; }},
        PoseCase{"Run", [](Animator& a) { a.SetBool("isMove", true); }, CharacterPoseState::Run,
                 // Legs swing opposite ways.
                 [](const Humanoid& h) { return h.Tip(P::LegL).z * h.Tip(P::LegR).z < 0; }},
        PoseCase{"Airborne",
                 [](Animator& a) {
                     // isMove stays on to show that leaving the ground takes precedence over
                     // running.
                     a.SetBool("isMove", true);
                     a.SetBool("isOnGround", false);
                 },
                 CharacterPoseState::Airborne,
                 // Arms out to the sides.
                 [](const Humanoid& h) { return h.Tip(P::ArmL).x < -0.4f && h.Tip(P::ArmR).x > 0.4f; }},
        PoseCase{"CaughtHandsBehindTheBack",
                 [](Animator& a) {
                     // Being caught has to win over the run as well, so isMove is left on.
                     a.SetBool("isMove", true);
                     a.SetTrigger("isBeHit");
                 },
                 CharacterPoseState::Caught,
                 [](const Humanoid& h) {
                     // Both tips lie at least half the limb's length behind the shoulders. The
                     // left one is also displaced towards +x and the right one towards -x, so the
                     // hands come inwards to meet behind the body.
                     return h.Tip(P::ArmL).z < -0.3f && h.Tip(P::ArmR).z < -0.3f && h.Tip(P::ArmL).x > 0 &&
                            h.Tip(P::ArmR).x < 0;
                 }},
        PoseCase{"CheerArmsUp", [](Animator& a) { a.SetTrigger("isSuccess"); }, CharacterPoseState::Cheer,
                 [](const Humanoid& h) { return h.Tip(P::ArmL).y > 0.4f && h.Tip(P::ArmR).y > 0.4f; }},
        PoseCase{"StartLaunchesIntoTheRun",
                 [](Animator& a) {
                     // The launch must end by itself within the 0.5 s and hand over to the run.
                     // The legs are already checked by the Run case, so any pose is accepted here.
                     a.SetBool("isMove", true);
                     a.SetTrigger("isStart");
                 },
                 CharacterPoseState::Run, [](const Humanoid&) { return true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterPose, ACaughtCharacterFlinchesOnceThenHoldsItsHandsBehind) {
    EffectTestScene s;
    Humanoid h(s);
    h.animator->SetBool("isMove", true);
    s.Run(0.3f);
    h.animator->SetTrigger("isBeHit");
    s.Run(0.2f);  // through the blend, inside the hop
    EXPECT_TRUE(h.pose->isStartled());
    // The offset is measured from the shoulder, so a positive y means the hand is above it; a
    // hanging arm would give -0.6.
    EXPECT_GT(h.Tip(P::ArmL).y, 0.2f) << "arms flung up";
    EXPECT_GT(h.Tip(P::ArmR).y, 0.2f);
    // Waits out the hop and then the blend into the held pose, so the hands have arrived when they
    // are checked.
    s.Run(h.pose->startleDuration + h.pose->blendTime);
    EXPECT_FALSE(h.pose->isStartled());
    // Caught lasts although its trigger was a one-off and isMove is still true; nothing here sends
    // the character back to running.
    EXPECT_EQ(h.pose->state(), CharacterPoseState::Caught);
    EXPECT_LT(h.Tip(P::ArmL).z, -0.3f) << "hands behind the back";
    h.animator->SetTrigger("isBeHit");  // caught again: no second hop
    s.Run(0.1f);
    EXPECT_FALSE(h.pose->isStartled());
}

TEST(CharacterPose, StartPoseComesFirstThenTheRun) {
    EffectTestScene s;
    Humanoid h(s);
    h.animator->SetBool("isMove", true);
    h.animator->SetTrigger("isStart");
    s.Run(0.16f);  // past the blend in, not yet through the launch
    EXPECT_EQ(h.pose->state(), CharacterPoseState::Start);
    EXPECT_GT(h.pose->PartOffset(P::Torso).x, 8.0f);  // leaning into the launch
    // Together with the 0.16 s already run this is longer than startDuration, so the launch must
    // be over.
    s.Run(h.pose->startDuration);
    EXPECT_EQ(h.pose->state(), CharacterPoseState::Run);
}

TEST(CharacterPose, StrideRateFollowsThePlaybackSpeed) {
    struct Case {
        float speed;
        bool animatorEnabled;
        float strides;  // after one second
    };
    // The rate is 1.4 strides a second at speed 1, so 2.5 gives 2.5 * 1.4 = 3.5. Speed 0 and a
    // disabled animator must both stop the stride. The phase has to count on past 1 without
    // wrapping, or the difference of 3.5 could not be measured.
    for (Case c : {Case{1, true, 1.4f}, Case{2.5f, true, 3.5f}, Case{0, true, 0}, Case{1, false, 0}}) {
        SCOPED_TRACE(c.speed);
        EffectTestScene s;
        Humanoid h(s);
        h.animator->SetBool("isMove", true);
        // One frame at normal speed puts the character into its run before the starting phase and
        // leg rotation are recorded; only what follows is measured.
        s.Run(EffectTestScene::kFrame);
        float before = h.pose->stridePhase();
        Quaternion legBefore = h.pose->PartTransform(P::LegL)->localRotation();
        h.animator->speed = c.speed;
        h.animator->enabled(c.animatorEnabled);
        s.Run(1.0f);
        EXPECT_NEAR(h.pose->stridePhase() - before, c.strides, 1e-3f);
        if (c.strides == 0) {
            // Exact equality is meant: with the playback stopped the leg may not creep even
            // slightly.
            EXPECT_EQ(h.pose->PartTransform(P::LegL)->localRotation(), legBefore);
        }
    }
}

// Far from the camera a character holds its pose; brought near, it moves again within a few frames.
TEST(CharacterPose, FarFromTheCameraThePoseHolds) {
    EffectTestScene s;
    s.Make("camera")->AddComponent<Camera>();
    Humanoid h(s);
    h.animator->SetBool("isMove", true);
    h.root->transform().position({0, 0, 200});
    // The rotation to compare with is taken only after half a second, so whatever the driver does
    // in its first frames is not mistaken for movement.
    s.Run(0.5f);
    const Quaternion held = h.pose->PartTransform(P::LegL)->localRotation();
    s.Run(0.5f);
    // isMove is still on, so a leg that was being animated would have swung during these 25
    // frames.
    EXPECT_EQ(h.pose->PartTransform(P::LegL)->localRotation(), held);

    h.root->transform().position({0, 0, 20});
    s.Run(0.2f);
    EXPECT_NE(h.pose->PartTransform(P::LegL)->localRotation(), held);
}

TEST(CharacterPose, ModelWithoutPartsIsLeftAlone) {
    EffectTestScene s;
    GameObject* go = s.Make("prop");
    // "Mesh" is not the name of a body part, so the driver finds nothing to pose and must run
    // without touching this child.
    GameObject* child = s.Make("Mesh", &go->transform());
    go->AddComponent<Animator>()->SetBool("isMove", true);
    go->AddComponent<CharacterPose>();
    s.Run(0.2f);
    EXPECT_EQ(child->transform().localRotation(), Quaternion::identity());
}

TEST(VehiclePose, WheelsTurnByDistanceAndTheBodySways) {
    EffectTestScene s;
    GameObject* car = s.Make("Car");
    // A yaw of 90 degrees points the car's own forward axis along world +x, so a driver that
    // looked only at world z would see no travel.
    car->transform().rotation(Quaternion::Euler(0, 90, 0));  // driving along +x
    GameObject* body = s.Make("Body", &car->transform());
    // One wheel hangs below the body and the other directly below the car, so the search for
    // wheels has to reach deeper than the first level.
    GameObject* front = s.Make("WheelFront", &body->transform());
    GameObject* hub = s.Make("Hub", &front->transform());
    GameObject* back = s.Make("WheelBack", &car->transform());
    auto* pose = car->AddComponent<VehiclePose>();
    pose->wheelRadius = 0.5f;
    // A frame runs before the car moves, so the wheels have been found and the travel that follows
    // starts from rest.
    s.Run(EffectTestScene::kFrame);
    EXPECT_EQ(pose->wheelCount(), 2);  // the hub turns with its wheel, not twice

    // 0.5 m forward on a 0.5 m wheel: one radian.
    for (int i = 0; i < 10; ++i) {
        car->transform().position(car->transform().position() + Vector3(0.05f, 0, 0));
        s.Run(EffectTestScene::kFrame);
    }
    EXPECT_NEAR(pose->wheelAngle(), 57.2958f, 0.01f);
    for (GameObject* w : {front, back})
        EXPECT_LT(Quaternion::Angle(w->transform().localRotation(), Quaternion::Euler(57.2958f, 0, 0)),
                  0.05f);
    // The hub is carried round by its parent, so its own local rotation has to stay untouched.
    EXPECT_EQ(hub->transform().localRotation(), Quaternion::identity());

    Quaternion a = body->transform().localRotation();
    // The car stands still here, so the sway must run on time and not on distance.
    s.Run(0.3f);
    EXPECT_GT(Quaternion::Angle(a, body->transform().localRotation()), 0.5f);
    EXPECT_LE(Quaternion::Angle(Quaternion::identity(), body->transform().localRotation()),
              pose->swayAngle * 1.2f);

    // An animator at speed 0 holds the sway.
    car->AddComponent<Animator>()->speed = 0;
    // Read again before any frame runs with the new animator, so even the first of those frames
    // must leave the body still.
    a = body->transform().localRotation();
    s.Run(0.3f);
    EXPECT_EQ(a, body->transform().localRotation());
}

}  // namespace
}  // namespace engine
