// The effects stand plays its effect on start, on a click and on its own clock; the walker walks,
// looks with smoothing, jumps only from the ground; the sky switcher cycles presets by key.
#include <cmath>

#include "DemoRig.h"
#include "demo/EffectExhibit.h"
#include "demo/FirstPersonWalker.h"
#include "demo/SkySwitcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPreset.h"
#include "engine/ui/WorldText.h"

using namespace engine;
using cuff::EffectExhibit;
using cuff::FirstPersonWalker;
using cuff::SkySwitcher;

namespace {

// Scenes are written as JSON text, loaded through the rig, and then driven by setting keys or the
// pointer and running frames. The components see input when a frame runs, so a press gets a frame
// of its own before the release. Gallery tests load their own scenes, while Walk loads one yard in
// SetUp and lets the walker settle, so its tests begin with a body standing still. Results are
// read from the live components, looked up by object name after the load.
struct Gallery : test::DemoRig {
    void Click(Vector2 at) {
        Input::SetPointer(true, at);
        world.Frame(kFrame);
        Input::SetPointer(false);
        world.Frame(kFrame);
    }
};

TEST_F(Gallery, AStandPlaysItsEffectThenAgainOnAClickOnItAndOnItsOwnClock) {
    // One burst of 10 particles at time 0, each living 0.5 s. A copy started at 0.1 s therefore
    // still has particles when the test looks at about 0.2 s. The file must exist and the asset
    // root must be set before Load, because the scene names this template.
    assets.Write("resources/Puff.json", R"({"template": {"name": "Puff", "components": [
        {"type": "ParticleSystem", "looping": false, "duration": 0.5, "startLifetime": 0.5,
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 10}]}}]}})");
    Resources::SetAssetRoot(assets.root());
    // Builds the JSON for one stand. The box collider is what a click can hit, and the child named
    // Label carries the text that the exhibit fills in. An interval of 0 for replayEvery means the
    // stand does not replay by itself.
    auto stand = [](const char* name, float x, float every) {
        return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "EffectExhibit",
               "effect": {"template": "Puff"}, "label": "Puff", "firstPlayAt": 0.1, "replayEvery": )" +
               std::to_string(every) +
               R"(}], "children": [{"name": "Label", "components": [{"type": "WorldText"}]}]})";
    };
    Load(CameraAt("[0, 3, -6]", "[20, 0, 0]") + "," + stand("Left", -1.5f, 0) + "," +
         stand("Right", 1.5f, 0.5f));
    auto* left = Get<EffectExhibit>("Left");
    auto* right = Get<EffectExhibit>("Right");
    Run(0.2f);
    ASSERT_EQ(left->plays(), 1);
    EXPECT_EQ(world.Find("Left")->transform().Find("Label")->gameObject()->GetComponent<WorldText>()->text,
              "Puff");
    // The Ref does not keep the copy alive: it turns false once the object is destroyed, which is
    // how the check after the click sees that the old copy is gone.
    Ref<GameObject> first = left->current();
    ASSERT_TRUE(first);
    EXPECT_GT(first->GetComponent<ParticleSystem>()->particleCount(), 0) << "the copy plays";

    // The right stand plays at 0.1 s and is next due at about 0.6 s. The few frames spent on the
    // two clicks end before that, so a changed count here could come only from a click.
    const int rightBefore = right->plays();
    Click(OnScreen({-1.5f, 0, 0}));
    EXPECT_EQ(left->plays(), 2);
    EXPECT_FALSE(first) << "the copy before is removed";
    EXPECT_TRUE(left->current());
    // The camera is at height 3 and this point is at height 4, so the ray through it climbs away
    // from both stands and meets no collider.
    Click(OnScreen({0, 4, 0}));  // the empty sky
    EXPECT_EQ(left->plays(), 2);
    EXPECT_EQ(right->plays(), rightBefore) << "a click plays only the stand it hits";

    // Two seconds hold about four replays at 0.5 s apart. Asking for three leaves room for where
    // in its interval the right stand happens to be.
    Run(2.0f);
    EXPECT_EQ(left->plays(), 2) << "no clock of its own";
    EXPECT_GE(right->plays(), rightBefore + 3);
}

// The ground box is 1 high and centred at -0.5, so its top is at y = 0. The capsule is 1.8 high
// with its centre at 0.9, which puts its lowest point at the walker's origin, so the body's y is
// the height of its feet. Frozen rotation keeps the capsule upright.
constexpr const char* kYard = R"(
    {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]},
    {"name": "Walker", "layer": 9, "position": [0, 0.05, 0], "components": [
        {"type": "Rigidbody", "mass": 70, "constraints": ["FreezeRotation"]},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0], "friction": 0},
        {"type": "FirstPersonWalker", "eye": "Walker/Eye", "lookSmoothing": 0.1}],
     "children": [{"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]})";

struct Walk : test::DemoRig {
    FirstPersonWalker* walker = nullptr;
    Rigidbody* body = nullptr;
    void SetUp() override {
        DemoRig::SetUp();
        Load(kYard);
        walker = Get<FirstPersonWalker>("Walker");
        body = Get<Rigidbody>("Walker");
        Run(0.5f);
    }
    // The extra frame after the release lets the walker see the key up before the caller reads the
    // position or presses the next key.
    void Hold(Key k, float seconds) {
        Input::SetKey(k, true);
        Run(seconds);
        Input::SetKey(k, false);
        world.Frame(kFrame);
    }
    // Returns the greatest height of the feet above the ground during one jump. The walker must be
    // standing on the ground when this is called, and the 90 frames have to cover the top of the
    // arc.
    float PeakOfJump(bool pressAgainInTheAir) {
        Input::SetKey(Key::Space, true);
        world.Frame(kFrame);
        Input::SetKey(Key::Space, false);
        float peak = 0;
        for (int i = 0; i < 90; ++i) {
            // The second press lasts for one frame, well after the first release, so it counts as
            // a new press and not as the old one still held. Releasing at 11 does nothing when no
            // second press was made.
            if (pressAgainInTheAir && i == 10) Input::SetKey(Key::Space, true);
            if (i == 11) Input::SetKey(Key::Space, false);
            world.Frame(kFrame);
            peak = std::max(peak, body->position().y);
        }
        return peak;
    }
};

TEST_F(Walk, KeysWalkAlongTheFacingAndShiftRuns) {
    ASSERT_TRUE(walker->grounded());
    struct Case {
        const char* what;
        Key key;
        Vector3 way;
    };
    for (Case c : {Case{"W", Key::W, {0, 0, 1}}, Case{"down arrow", Key::Down, {0, 0, -1}},
                   Case{"A", Key::A, {-1, 0, 0}}, Case{"right arrow", Key::Right, {1, 0, 0}}}) {
        // The cases run one after another without a reset, so the start is read again for each
        // key.
        Vector3 from = body->position();
        Hold(c.key, 1.0f);
        Vector3 moved = body->position() - from;
        EXPECT_NEAR(Vector3::Dot(moved, c.way), 4.0f, 0.4f) << c.what;
        // Subtracting the part along the expected way leaves the drift. A move of (0.05, 0, 3.9)
        // with way +z leaves (0.05, 0, 0), which passes.
        EXPECT_NEAR((moved - c.way * Vector3::Dot(moved, c.way)).magnitude(), 0, 0.1f) << c.what;
    }
    Vector3 from = body->position();
    Input::SetKey(Key::LeftShift, true);
    Hold(Key::W, 1.0f);
    EXPECT_NEAR(body->position().z - from.z, 4.0f * walker->runFactor, 0.5f);
}

TEST_F(Walk, ADragTurnsTheViewSmoothlyAndPitchStopsAtItsLimit) {
    // The pointer goes down one frame before the motion is added, so the motion belongs to a drag
    // already under way.
    Input::SetPointer(true, {270, 480});
    world.Frame(kFrame);
    Input::AddPointerMotion({360, 0});  // 90 degrees at 0.25 per pixel
    world.Frame(kFrame);
    // The wanted angle takes the whole drag at once, while the shown angle trails it and needs
    // further frames to arrive.
    EXPECT_FLOAT_EQ(walker->wantedYaw(), 90);
    EXPECT_GT(walker->yaw(), 1);
    EXPECT_LT(walker->yaw(), 45) << "not in one jump";
    Run(1.0f);
    EXPECT_NEAR(walker->yaw(), 90, 0.5f);
    // Now facing +x, W walks along +x.
    Input::SetPointer(false);
    Vector3 from = body->position();
    Hold(Key::W, 0.5f);
    // Half a second at 4 units per second would give 2 units; 1.5 allows for getting up to speed.
    EXPECT_GT(body->position().x - from.x, 1.5f);
    EXPECT_NEAR(body->position().z, from.z, 0.1f);

    Input::SetPointer(true, {270, 480});
    world.Frame(kFrame);
    Input::AddPointerMotion({0, -10000});  // far down
    Run(1.0f);
    // The wanted pitch itself is clamped, not just the shown one, so it equals the limit exactly.
    // Otherwise a drag back up would first have to undo the excess.
    EXPECT_FLOAT_EQ(walker->wantedPitch(), walker->pitchLimit);
    EXPECT_NEAR(walker->pitch(), walker->pitchLimit, 0.5f);
    // The pointer is released before any frame runs, so the next frame finds motion waiting with
    // no button held. At 0.25 degrees per pixel it would have added 25 degrees.
    Input::AddPointerMotion({100, 0});
    Input::SetPointer(false);
    Run(0.2f);
    EXPECT_FLOAT_EQ(walker->wantedYaw(), 90) << "motion without a held pointer does not look";
}

TEST_F(Walk, SpaceJumpsFromTheGroundOnlyNotAgainInTheAir) {
    float once = PeakOfJump(false);
    EXPECT_GT(once, 0.8f);
    // Gives the walker time to land; the second jump must also start from the ground for the two
    // peaks to be comparable.
    Run(1.0f);
    float twice = PeakOfJump(true);
    EXPECT_NEAR(twice, once, 0.05f);
}

TEST_F(Gallery, TheSkySwitcherCyclesThePresetsByKeyAndTheRotatorTurnsTheSky) {
    Load(R"({"name": "Sun", "rotation": [40, 0, 0], "components": [{"type": "Light"}]},
            {"name": "Settings", "components": [{"type": "RenderSettings"},
                {"type": "SkySwitcher", "preset": "Sunset", "sun": "Sun"},
                {"type": "SkyRotator", "degreesPerSecond": 10, "sun": "Sun"}]})");
    auto* sky = Get<SkySwitcher>("Settings");
    auto* settings = Get<RenderSettings>("Settings");
    EXPECT_EQ(sky->current(), "Sunset");
    EXPECT_EQ(settings->skyHorizonColor, SkyPreset::Find("Sunset")->horizon);
    EXPECT_EQ(Get<Light>("Sun")->color, SkyPreset::Find("Sunset")->sunColor);
    // The order is Day, Sunset, Night, Overcast and then Day again. Starting from Sunset, four
    // steps pass the wrap and return to the start, with both keys stepping forward.
    for (auto [key, next] :
         {std::pair{Key::K, "Night"}, {Key::Tab, "Overcast"}, {Key::K, "Day"}, {Key::K, "Sunset"}}) {
        Input::SetKey(key, true);
        world.Frame(kFrame);
        Input::SetKey(key, false);
        world.Frame(kFrame);
        EXPECT_EQ(sky->current(), next);
        EXPECT_EQ(settings->skyTopColor, SkyPreset::Find(next)->top) << next;
    }
    float before = settings->skyRotation;
    Vector3 sunBefore = world.Find("Sun")->transform().forward();
    Run(1.0f);
    EXPECT_NEAR(settings->skyRotation - before, 10, 0.2f);
    Vector3 sunAfter = world.Find("Sun")->transform().forward();
    EXPECT_NEAR(sunAfter.y, sunBefore.y, 1e-4f) << "turned about up only";
    // Measures the turn about the up axis by flattening both directions onto the ground. With the
    // sun pitched 40 degrees the flat part is only cos 40 = 0.77 long, so it has to be normalized
    // before the dot product means an angle. The clamp keeps a rounded 1.0000001 from making acos
    // return NaN, and 57.29578 converts radians to degrees.
    float turned = std::acos(std::clamp(Vector3::Dot(Vector3(sunBefore.x, 0, sunBefore.z).normalized(),
                                                     Vector3(sunAfter.x, 0, sunAfter.z).normalized()),
                                        -1.0f, 1.0f)) *
                   57.29578f;
    EXPECT_NEAR(turned, 10, 0.3f);
}

TEST_F(Gallery, AnUnknownSkyPresetIsNamedInAWarningAndTheFirstOneIsUsed) {
    // The capture has to be in place before Load, since the warning is given during the load and
    // no frame is run afterwards.
    ScopedLogCapture log;
    Load(
        R"({"name": "Settings", "components": [{"type": "RenderSettings"}, {"type": "SkySwitcher", "preset": "Noon"}]})");
    EXPECT_EQ(Get<SkySwitcher>("Settings")->current(), "Day");
    EXPECT_TRUE(
        log.sink().Contains("SkySwitcher on \"Settings\": no sky preset \"Noon\" (one of Day, Sunset, Night, "
                            "Overcast); starting with Day"));
}

}  // namespace
