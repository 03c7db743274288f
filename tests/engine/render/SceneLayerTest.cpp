// Scene layer: camera projections, per-renderer property blocks, virtual-camera choice and shake,
// input edges, authored render data, and offscreen frames through the render system (culling masks,
// per-renderer shadow casting, anti-aliasing from the live profile or the quality level).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyPreset.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/VirtualCameraSystem.h"

using namespace engine;

namespace {

// Checks the scene layer from the outside: a test fills its own World with objects and components,
// steps it with World::Frame where time matters, and reads the result through static accessors
// such as Camera::main, VirtualCamera::Live and RenderSystem::GatherLighting. Screen size, blend
// time, input state, quality level and the attached renderer live outside the World, so tests set
// them first, and those that change the quality level put it back. The offscreen tests create a
// context, then a renderer on it, attach that to the RenderSystem, draw frames, read pixels or
// statistics, and detach before the renderer goes.
constexpr float kEps = 1e-4f;

// Compares axis by axis, so eps bounds the error of a single component and not the distance
// between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The tag is what makes Camera::main prefer this camera. Field of view, clip planes and depth stay
// at the component's defaults, which the projection maths below relies on.
Camera* MakeCamera(World& w, Vector3 pos, Vector3 euler) {
    GameObject* go = w.CreateGameObject("Main Camera");
    go->tag("MainCamera");
    go->transform().SetPositionAndRotation(pos, Quaternion::Euler(euler));
    return go->AddComponent<Camera>();
}

// ------------------------------------------------------------------ camera projections

struct ViewportCase {
    const char* name;
    float sx, sy;  // multiples of the half extents at depth 10
    // Expected viewport position: 0,0 is the bottom left corner of the view and 1,1 the top right.
    float vx, vy;
};

class ViewportPoints : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(ViewportPoints, CentreAndCornersOfTheViewMapToHalfAndZeroOne) {
    const ViewportCase& c = GetParam();
    // The size is static, shared by all cameras, and gives an aspect of 540 / 960 = 0.5625. The
    // pixel expectations below use the same two numbers.
    Camera::SetScreenSize(540, 960);
    World w;
    // A camera away from the origin and turned, so view maths cannot pass by accident.
    Camera* cam = MakeCamera(w, {5, 2, -3}, {0, 90, 0});
    // The 30 degrees are half of a 60 degree vertical field of view, so another camera default
    // would break this. At depth 10, halfH is about 5.77 and halfW about 3.25.
    float d = 10, halfH = d * std::tan(30.0f * Mathf::Deg2Rad), halfW = halfH * cam->aspect();
    // Turned 90 degrees about y: the camera's forward is +x, its right is -z.
    Vector3 world = Vector3{5, 2, -3} + Vector3{d, 0, 0} + Vector3{0, 0, -1} * (c.sx * halfW) +
                    Vector3{0, 1, 0} * (c.sy * halfH);
    // The third component is the depth along the camera's forward in world units, here 10, not a
    // value scaled to 0..1.
    ExpectNear(cam->WorldToViewportPoint(world), {c.vx, c.vy, d}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint(world), {c.vx * 540, c.vy * 960, d}, 0.5f);
    // Back again: the screen point at that depth is the same world point, and the ray passes it.
    Vector3 screen = cam->WorldToScreenPoint(world);
    // The round trip works because the screen point carries its depth in z; x and y alone would
    // name a whole ray.
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
    Ray ray = cam->ScreenPointToRay(screen);
    Vector3 toPoint = (world - ray.origin).normalized();
    ExpectNear(toPoint, ray.direction, 1e-4f);
    // The ray starts on the near plane, not at the camera. A slanted ray travels near / cos(angle)
    // to reach it: for a corner the cosine is about 10 / 12.0 = 0.83, so its origin lies about 1.2
    // near distances away.
    EXPECT_NEAR(Vector3::Distance(ray.origin, cam->transform().position()),
                cam->nearClipPlane / Vector3::Dot(ray.direction, cam->transform().forward()), 1e-3f);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters, digits or underscores. RightEdgeMiddle has different x and y results, which
// shows up swapped axes that the centre would hide.
INSTANTIATE_TEST_SUITE_P(
    Camera, ViewportPoints,
    ::testing::Values(ViewportCase{"Centre", 0, 0, 0.5f, 0.5f}, ViewportCase{"BottomLeft", -1, -1, 0, 0},
                      ViewportCase{"BottomRight", 1, -1, 1, 0}, ViewportCase{"TopLeft", -1, 1, 0, 1},
                      ViewportCase{"TopRight", 1, 1, 1, 1}, ViewportCase{"RightEdgeMiddle", 1, 0, 1, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, MainIsTheTaggedOneElseTheFirstByDepth) {
    World w;
    Camera* a = w.CreateGameObject("A")->AddComponent<Camera>();
    Camera* b = w.CreateGameObject("B")->AddComponent<Camera>();
    // A lower depth comes first, so b wins although a was created before it.
    a->depth = 1;
    EXPECT_EQ(Camera::main(), b);
    // The tag beats depth: a is still at depth 1 but is now the main camera.
    a->gameObject()->tag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    // A tagged camera on an inactive object does not count, and the choice falls back to the
    // untagged b.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
}

// ------------------------------------------------------------------ property blocks

TEST(PropertyBlocks, StayWithTheirRendererAndLeaveTheSharedMaterialAlone) {
    World w;
    Material shared;
    shared.color = Color(0.5f, 0.5f, 0.5f, 1);
    // Both renderers get the same material, so a block that leaked into the material would show on
    // the other one as well.
    auto make = [&](const char* n) {
        GameObject* go = w.CreateGameObject(n);
        go->AddComponent<MeshFilter>();
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(&shared);
        return r;
    };
    MeshRenderer* a = make("A");
    MeshRenderer* b = make("B");

    PropertyBlock block;
    // The call fills the caller's block. For a renderer without a block it comes back empty, so a
    // caller can read, change and set without asking first.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_Color", Color::red());
    a->SetPropertyBlock(block);

    PropertyBlock readA, readB;
    a->GetPropertyBlock(readA);
    b->GetPropertyBlock(readB);
    // The second argument is the fallback for a missing name. Black differs from the expected red,
    // so a lost entry cannot pass.
    EXPECT_EQ(readA.GetColor("_Color", Color::black()), Color::red());
    EXPECT_TRUE(readB.isEmpty());
    EXPECT_FALSE(b->HasPropertyBlock());
    EXPECT_EQ(shared.color, Color(0.5f, 0.5f, 0.5f, 1));

    // Two writers of different names on one renderer: read, change one, hand back keeps the other.
    PropertyBlock other;
    // Setting hands over the whole block, as the empty one at the end of this test shows. A writer
    // must therefore read first, or it would drop the names others have set.
    a->GetPropertyBlock(other);
    other.SetFloat("_Alpha", 0.25f);
    a->SetPropertyBlock(other);
    a->GetPropertyBlock(readA);
    EXPECT_EQ(readA.GetColor("_Color", Color::black()), Color::red());
    EXPECT_FLOAT_EQ(readA.GetFloat("_Alpha"), 0.25f);

    // The named values become the overrides a draw uses: the colour comes from _Color and the
    // alpha from _Alpha, giving (1, 0, 0, 0.25), with nothing left of the material's 0.5 grey.
    MaterialPropertyBlock draw = readA.ToDrawOverrides();
    MaterialParams m;
    m.color = shared.color;
    EXPECT_EQ(draw.ResolveColor(m), Color(1, 0, 0, 0.25f));

    // Setting an empty block is how a renderer gets rid of its block; HasPropertyBlock then
    // reports false, as for a renderer that had none.
    a->SetPropertyBlock(PropertyBlock{});
    EXPECT_FALSE(a->HasPropertyBlock());
}

// ------------------------------------------------------------------ virtual cameras

struct VcamFixture {
    World w;
    Camera* cam;
    VcamFixture() {
        cam = MakeCamera(w, {0, 0, 0}, {0, 0, 0});
        // The virtual camera system is shared between tests, so the fixture resets the blend time.
        // At 0 a switch is a cut that shows within one frame; a test that wants a blend sets the
        // time after the fixture is built.
        VirtualCameraSystem::Get().blendTime = 0;
    }
    // Creation order matters: among equal priorities the camera activated last wins, so callers
    // decide ties by the order of their calls.
    VirtualCamera* Vcam(const char* n, int priority, Vector3 pos) {
        GameObject* go = w.CreateGameObject(n);
        go->transform().position(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    // One frame of 20 ms. Tests on blends, damping and shakes count their time in these steps.
    void Step() { w.Frame(0.02f); }
};

TEST(VirtualCameras, HighestPriorityWinsAndTheLatestActivatedBreaksATie) {
    VcamFixture f;
    VirtualCamera* low = f.Vcam("Low", 5, {1, 0, 0});
    VirtualCamera* a = f.Vcam("A", 10, {2, 0, 0});
    VirtualCamera* b = f.Vcam("B", 10, {3, 0, 0});
    f.Step();
    EXPECT_EQ(VirtualCamera::Live(), b);
    ExpectNear(f.cam->transform().position(), {3, 0, 0});

    // Activating A's object again makes it the latest among equals.
    a->gameObject()->SetActive(false);
    // Switching off the camera that is not live changes nothing; b stays live until a comes back.
    f.Step();
    EXPECT_EQ(VirtualCamera::Live(), b);
    a->gameObject()->SetActive(true);
    f.Step();
    EXPECT_EQ(VirtualCamera::Live(), a);
    ExpectNear(f.cam->transform().position(), {2, 0, 0});

    // A higher priority beats recency; losing both tens falls back to the low one.
    low->priority = 20;
    f.Step();
    ExpectNear(f.cam->transform().position(), {1, 0, 0});
    // Two ways out of the choice are covered: low leaves through its disabled component, b through
    // its inactive object. That leaves a at priority 10.
    low->enabled(false);
    b->gameObject()->SetActive(false);
    f.Step();
    EXPECT_EQ(VirtualCamera::Live(), a);
}

TEST(VirtualCameras, ASwitchBlendsOverTheBlendTime) {
    VcamFixture f;
    // 0.2 s is ten frames of 0.02 s.
    VirtualCameraSystem::Get().blendTime = 0.2f;
    f.Vcam("First", 10, {0, 0, 0});
    f.Step();  // the first camera cuts in
    ExpectNear(f.cam->transform().position(), {0, 0, 0});
    f.Vcam("Second", 20, {10, 0, 0});
    f.Step();
    float x = f.cam->transform().position().x;
    // Strictly between the two positions after one frame: the blend has begun but not ended. The
    // exact value is left open, so the shape of the blend curve may change.
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 10.0f);
    // With the step above this makes 11 frames or 0.22 s, just past the 0.2 s blend, so the camera
    // must have arrived and blending must be over.
    for (int i = 0; i < 10; ++i) f.Step();
    ExpectNear(f.cam->transform().position(), {10, 0, 0});
    EXPECT_FALSE(VirtualCameraSystem::Get().IsBlending());
}

TEST(VirtualCameras, ADetachedCameraStaysWhereItIs) {
    VcamFixture f;
    GameObject* rig = f.w.CreateGameObject("Rig");
    VirtualCamera* v = f.Vcam("Final", 10, {0, 3, -5});
    // Parented while the rig is still at the origin, so local and world position agree. Moving the
    // rig to z = 10 then carries the camera from z = -5 to 5.
    v->transform().SetParent(&rig->transform());
    rig->transform().position({0, 0, 10});
    f.Step();
    ExpectNear(f.cam->transform().position(), {0, 3, 5});

    // Detaching keeps the world pose (0, 3, 5) instead of reading the local (0, 3, -5) as a world
    // position. The rig then moves on by 5 * 4 = 20 and must take nothing with it.
    v->transform().SetParent(nullptr);
    for (int i = 0; i < 5; ++i) {
        rig->transform().Translate({0, 0, 4});
        f.Step();
    }
    ExpectNear(v->transform().position(), {0, 3, 5});
    ExpectNear(f.cam->transform().position(), {0, 3, 5});
}

TEST(VirtualCameras, FollowKeepsTheOffsetAndLookAtFacesTheTarget) {
    VcamFixture f;
    GameObject* target = f.w.CreateGameObject("Crowd");
    VirtualCamera* v = f.Vcam("Run", 10, {0, 0, 0});
    v->follow = &target->transform();
    v->lookAt = &target->transform();
    v->followOffset = {0, 4, -8};
    v->damping = 0.5f;
    f.Step();  // the first pose snaps
    ExpectNear(f.cam->transform().position(), {0, 4, -8});
    // The new goal is the target plus the offset: (0, 4, -8) + (0, 0, 10) = (0, 4, 2). The bounds
    // below are the old and the new z.
    target->transform().position({0, 0, 10});
    f.Step();
    float z = f.cam->transform().position().z;
    EXPECT_GT(z, -8.0f);  // damped: on its way, not there yet
    EXPECT_LT(z, 2.0f);
    // 200 frames are 4 s, eight times the damping value, so the remaining distance has to be below
    // the 1e-3 tolerance.
    for (int i = 0; i < 200; ++i) f.Step();
    ExpectNear(f.cam->transform().position(), {0, 4, 2}, 1e-3f);
    // From (0, 4, 2) the target at (0, 0, 10) lies in the direction (0, -4, 8).
    ExpectNear(f.cam->transform().forward(), Vector3{0, -4, 8}.normalized(), 1e-3f);
}

TEST(VirtualCameras, AnImpulseShakesTheViewAndDiesAway) {
    VcamFixture f;
    f.Vcam("Run", 10, {0, 2, 0});
    auto* src = f.w.CreateGameObject("Boom")->AddComponent<ImpulseSource>();
    src->amplitude = 0.5f;
    src->duration = 0.3f;
    f.Step();
    src->GenerateImpulse();
    float maxOffset = 0;
    // Ten frames cover 0.2 s of the 0.3 s shake. The largest offset is kept because a single frame
    // may catch the shake near zero.
    for (int i = 0; i < 10; ++i) {
        f.Step();
        maxOffset = std::max(maxOffset, Vector3::Distance(f.cam->transform().position(), {0, 2, 0}));
    }
    EXPECT_GT(maxOffset, 0.05f);
    // The upper limit is 0.5 times about 1.446, or about 0.72: the offset may exceed the amplitude
    // as a distance but must stay within this bound.
    EXPECT_LE(maxOffset, 0.5f * std::sqrt(2.09f) + kEps);
    // Twenty frames in all make 0.4 s, past the 0.3 s duration, so the view must be back at the
    // virtual camera's exact position.
    for (int i = 0; i < 10; ++i) f.Step();
    ExpectNear(f.cam->transform().position(), {0, 2, 0});
}

TEST(VirtualCameras, ShakeWithoutAVirtualCameraDoesNotDriftTheCamera) {
    VcamFixture f;
    // No virtual camera sets the pose anew here, so a shake offset left in the transform would add
    // up frame after frame. The start away from the origin also shows up a reset to zero.
    f.cam->transform().position({1, 1, 1});
    auto* src = f.w.CreateGameObject("Boom")->AddComponent<ImpulseSource>();
    src->GenerateImpulse();
    for (int i = 0; i < 40; ++i) f.Step();
    ExpectNear(f.cam->transform().position(), {1, 1, 1});
}

// ------------------------------------------------------------------ input

TEST(Input, EdgesLastOneFrameAndAQuickTapShowsBoth) {
    struct Step {
        const char* what;
        // Arguments for SetPointer: held is the state when the frame starts, while pressed and
        // released report edges that happened since the last one.
        bool held, pressed, released;
        bool down, up, heldAfter;
    };
    // The rows form one sequence, as a row's edges depend on the state the row before left behind.
    // "press" passes no pressed flag: its edge comes from held going from false to true. In the
    // tap held is false before and after, so the two flags are the only trace of it.
    const Step steps[] = {
        {"press", true, false, false, true, false, true},
        {"hold", true, false, false, false, false, true},
        {"release", false, false, false, false, true, false},
        {"idle", false, false, false, false, false, false},
        {"tap between frames", false, true, true, true, true, false},
    };
    for (const Step& s : steps) {
        // SetPointer records what arrives between frames, and Advance turns it into this frame's
        // edges, so the checks have to follow Advance.
        Input::SetPointer(s.held, {10, 20}, s.pressed, s.released);
        Input::Advance();
        EXPECT_EQ(Input::pointerDown(), s.down) << s.what;
        EXPECT_EQ(Input::pointerUp(), s.up) << s.what;
        EXPECT_EQ(Input::GetMouseButton(0), s.heldAfter) << s.what;
    }
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 20));
}

TEST(Input, KeysKeepTheirHeldStateAndEdgesLastOneFrame) {
    struct Step {
        const char* what;
        std::vector<std::pair<Key, bool>> changes;  // set between the frames, in order
        bool held, down, up;                        // of W after Advance
    };
    // Also one running sequence. A second press while the key is held must not give a new down
    // edge, and the tap must give both edges although W ends up released.
    const Step steps[] = {
        {"press", {{Key::W, true}}, true, true, false},
        {"hold", {}, true, false, false},
        {"repeated press while held", {{Key::W, true}}, true, false, false},
        {"release", {{Key::W, false}}, false, false, true},
        {"tap between frames", {{Key::W, true}, {Key::W, false}}, false, true, true},
        {"idle", {}, false, false, false},
    };
    for (const Step& s : steps) {
        for (auto [k, held] : s.changes) Input::SetKey(k, held);
        Input::Advance();
        EXPECT_EQ(Input::GetKey(Key::W), s.held) << s.what;
        EXPECT_EQ(Input::GetKeyDown(Key::W), s.down) << s.what;
        EXPECT_EQ(Input::GetKeyUp(Key::W), s.up) << s.what;
        EXPECT_FALSE(Input::GetKey(Key::S)) << s.what << ": keys are independent";
    }
    // Out-of-range keys are ignored, not stored past the table.
    Input::SetKey(Key::Count, true);
    Input::Advance();
    EXPECT_FALSE(Input::GetKey(Key::Count));
    Input::SetKey(Key::A, true);
    Input::Reset();
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST(Input, PointerMotionAddsUpOverAFrameAndLastsThatFrame) {
    // The sums are 3 + 2 = 5 and -1 + 4 = 3. Motion is collected between frames and shows after
    // Advance, so readers within a frame see one stable value.
    Input::AddPointerMotion({3, -1});
    Input::AddPointerMotion({2, 4});
    EXPECT_EQ(Input::pointerDelta(), Vector2(0, 0)) << "not before the frame starts";
    Input::Advance();
    EXPECT_EQ(Input::pointerDelta(), Vector2(5, 3));
    Input::Advance();
    EXPECT_EQ(Input::pointerDelta(), Vector2(0, 0)) << "a still pointer reads as no motion";
    Input::AddPointerMotion({1, 1});
    // Reset must also drop motion that has been collected but not yet shown. The Advance after it
    // would bring out a leftover (1, 1).
    Input::Reset();
    Input::Advance();
    EXPECT_EQ(Input::pointerDelta(), Vector2(0, 0));
}

// ------------------------------------------------------------------ data and light rig

TEST(RenderData, MaterialsProfilesAndModelsLoadFromTheAssets) {
    // Both registrations come before the first load, since the loaded templates carry components
    // of these types.
    RegisterRenderTypes();
    RegisterPhysicsTypes();  // the humanoid carries its ragdoll rig
    World w;
    Material* red = Resources::Load<Material>("materials/Red");
    ASSERT_NE(red, nullptr);
    // Checks that the colour is more red than green rather than an exact value, so the asset can
    // be retuned without touching the test.
    EXPECT_GT(red->color.r, red->color.g);
    Material* glass = Resources::Load<Material>("materials/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->mode, MaterialMode::Transparent);

    for (const char* q :
         {"quality/Quality Low", "quality/Quality Medium", "quality/Quality High", "quality/Quality Ultra"})
        EXPECT_NE(Resources::Load<PostProcessProfile>(q), nullptr) << q;
    // The lowest level has a profile like the others, but one whose pass is switched off.
    EXPECT_FALSE(Resources::Load<PostProcessProfile>("quality/Quality Low")->enabled);

    for (const char* m : {"models/Humanoid", "models/Motorbike", "models/Car", "models/Aircraft",
                          "models/Rocket", "models/Handcuff", "models/Cage", "models/GateNormal",
                          "models/GateMotor", "models/GateCar", "models/GateAir", "models/GateRocket"}) {
        GameObject* t = Resources::LoadTemplate(m);
        ASSERT_NE(t, nullptr) << m;
        bool hasMesh = false;
        // A std::function, because the lambda calls itself by name through its reference capture.
        // The mesh may sit at any depth below the template's root.
        std::function<void(Transform&)> walk = [&](Transform& tr) {
            if (tr.gameObject()->GetComponent<MeshRenderer>()) hasMesh = true;
            for (Transform* c : tr.children()) walk(*c);
        };
        walk(t->transform());
        EXPECT_TRUE(hasMesh) << m;
    }
    // The pose driver swings these parts by name; vehicles spin "Wheel..." objects.
    GameObject* h = Resources::LoadTemplate("models/Humanoid");
    for (const char* part : {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"})
        EXPECT_NE(h->transform().Find(part), nullptr) << part;
    EXPECT_NE(Resources::LoadTemplate("models/Car")->transform().Find("WheelFL"), nullptr);
}

TEST(RenderData, LightRigComesFromTheSunSettingsAndQualityLevel) {
    World w;
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().rotation(Quaternion::Euler(90, 0, 0));  // straight down
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.8f;
    // A point light goes into its own list and must not be taken for the sun.
    auto* point = w.CreateGameObject("Lamp")->AddComponent<Light>();
    point->type = LightType::Point;
    auto* settings = w.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->ambientLight = Color(0.2f, 0.3f, 0.4f, 1);
    settings->ambientIntensity = 0.5f;

    // The quality level outlives this World, so it is saved here and restored at the end.
    int savedQuality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(2);
    LightingParams l = RenderSystem::GatherLighting();
    ExpectNear(l.sun.direction, {0, -1, 0});
    EXPECT_FLOAT_EQ(l.sun.intensity, 0.8f);
    EXPECT_EQ(l.pointLights.size(), 1u);
    EXPECT_TRUE(l.fog.enabled);
    // Ambient colour times intensity: 0.4 * 0.5 = 0.2 for blue.
    EXPECT_NEAR(l.ambient.b, 0.2f, 1e-6f);
    EXPECT_TRUE(l.shadows.enabled);
    // Shadows depend on the quality level: on at level 2, off at level 0, with the same scene.
    QualitySettings::SetQualityLevel(0);
    EXPECT_FALSE(RenderSystem::GatherLighting().shadows.enabled);
    // Without an enabled sun the parameters still hold one, with intensity 0, so the result stays
    // usable for drawing.
    light->enabled(false);
    EXPECT_FLOAT_EQ(RenderSystem::GatherLighting().sun.intensity, 0.0f);
    QualitySettings::SetQualityLevel(savedQuality);
}

TEST(RenderData, SkyPresetsSetTheLookAndTheSunAndTheSkyFollowsTheSunLight) {
    World w;
    GameObject* sunObject = w.CreateGameObject("Sun");
    sunObject->transform().rotation(Quaternion::Euler(90, 0, 0));  // shining straight down
    auto* sun = sunObject->AddComponent<Light>();
    auto* settings = w.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    // Two values a preset must leave alone. They are set before the loop and checked after each
    // preset.
    settings->skyRotation = 30;
    settings->fogEndDistance = 77;

    std::set<std::string> names;
    for (const SkyPreset& p : SkyPreset::BuiltIn()) {
        names.insert(p.name);
        // Compares addresses: Find hands out the entry of the built-in table. Two presets with the
        // same name could not both pass.
        EXPECT_EQ(SkyPreset::Find(p.name), &p);
        // Writes into the scene's settings and the sun light; GatherLighting then reads both back,
        // so the checks cover the whole way from preset to frame parameters.
        p.ApplyTo(*settings, sun);
        LightingParams l = RenderSystem::GatherLighting();
        EXPECT_EQ(l.sky.top, p.top) << p.name;
        EXPECT_EQ(l.sky.horizon, p.horizon) << p.name;
        EXPECT_FLOAT_EQ(l.sky.clouds, p.clouds) << p.name;
        EXPECT_FLOAT_EQ(l.sky.sunSize, p.sunSize) << p.name;
        EXPECT_FLOAT_EQ(l.sun.intensity, p.sunIntensity) << p.name;
        EXPECT_EQ(sun->color, p.sunColor) << p.name;
        EXPECT_FLOAT_EQ(l.sky.rotation, 30) << p.name << ": the turn is the scene's, not the preset's";
        EXPECT_FLOAT_EQ(settings->fogEndDistance, 77) << p.name;
        ExpectNear(l.sky.sunDirection, {0, 1, 0});  // towards the sun: up
    }
    EXPECT_EQ(names, (std::set<std::string>{"Day", "Sunset", "Night", "Overcast"}));
    EXPECT_EQ(SkyPreset::Find("day"), nullptr) << "names are exact";
    // Presets without a sun light still change the sky; no sun light means no disc.
    SkyPreset::Find("Day")->ApplyTo(*settings);
    sun->enabled(false);
    EXPECT_FLOAT_EQ(RenderSystem::GatherLighting().sky.sunSize, 0.0f);
}

TEST(RenderData, TheLiveVolumeIsTheHighestPriorityAndItsWeightCounts) {
    World w;
    // With no volume in the world the parameters come back disabled.
    EXPECT_FALSE(PostProcessVolume::CurrentParams().enabled);
    PostProcessProfile soft, strong;
    soft.vignette = 0.1f;
    strong.vignette = 0.9f;
    auto* a = w.CreateGameObject("A")->AddComponent<PostProcessVolume>();
    a->profile = &soft;
    a->weight = 0.5f;
    auto* b = w.CreateGameObject("B")->AddComponent<PostProcessVolume>();
    b->profile = &strong;
    // Below a's priority, so a stays live although b was added later.
    b->priority = -1;
    PostProcessParams p = PostProcessVolume::CurrentParams();
    EXPECT_TRUE(p.enabled);
    // The vignette is the profile's own 0.1, not 0.1 * 0.5. The weight travels beside the values,
    // unapplied.
    EXPECT_FLOAT_EQ(p.vignette, 0.1f);
    EXPECT_FLOAT_EQ(p.weight, 0.5f);
    // At zero weight a is still the live volume, so post-processing is off; it does not pass to b.
    // Disabling a, as below, is what hands over.
    a->weight = 0;
    EXPECT_FALSE(PostProcessVolume::CurrentParams().enabled);
    a->enabled(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::CurrentParams().vignette, 0.9f);
}

// ------------------------------------------------------------------ one real frame

TEST(RenderSystemOffscreen, DrawsTheSceneWithBlocksAndCullingMasks) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(96, 160, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_NE(renderer, nullptr) << error;

    World w;
    // The render system is given a plain pointer and the renderer belongs to this test, hence the
    // Attach(nullptr) at the end.
    RenderSystem::Get().Attach(renderer.get());
    MakeCamera(w, {0, 1, -4}, {0, 0, 0});
    w.CreateGameObject("Sun")->AddComponent<Light>()->transform().rotation(Quaternion::Euler(50, -30, 0));
    GameObject* box = w.CreateGameObject("Box");
    box->transform().position({0, 1, 0});
    box->AddComponent<MeshFilter>();
    Material red;
    red.color = Color::red();
    // Unlit, so the pixel shows the material colour itself, whatever the sun does.
    red.mode = MaterialMode::Unlit;
    auto* mr = box->AddComponent<MeshRenderer>();
    mr->sharedMaterial(&red);
    w.RunPendingStarts();

    // Pixel (48, 80) is the middle of the 96 x 160 picture, where the box is. A call draws one new
    // frame, which the frame count at the end relies on.
    auto centre = [&] {
        w.Frame(0.02f);
        return renderer->ReadPixel(48, 80);
    };
    Color c = centre();
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, width, height));
    std::set<uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out. The flat red box adds a
    // single colour, so the variety asked for below has to come from the background.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) uniform";

    PropertyBlock green;
    green.SetColor("_Color", Color::green());
    mr->SetPropertyBlock(green);
    c = centre();
    EXPECT_LT(c.r, 0.1f);
    EXPECT_GT(c.g, 0.9f);

    box->layer(5);
    // All layers but number 5: the mask has one bit per layer, and the box has just been moved to
    // that layer.
    Camera::main()->cullingMask = ~(1 << 5);
    c = centre();
    EXPECT_LT(c.g, 0.9f);  // the sky behind, not the box
    // One frame for each of the three centre() calls: red, green and masked out.
    EXPECT_EQ(RenderSystem::Get().framesRendered(), 3);
    RenderSystem::Get().Attach(nullptr);
}

TEST(RenderSystemOffscreen, ARendererThatCastsNoShadowLeavesTheGroundLit) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(64, 64, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_NE(renderer, nullptr) << error;
    int savedQuality = QualitySettings::GetQualityLevel();
    // Level 2 has shadows on, which this test needs.
    QualitySettings::SetQualityLevel(2);

    // Seen from straight above: a 2 m pillar, the sun slanting towards +x, so its shadow would
    // fall from x = 0.5 to 2.5.
    World w;
    RenderSystem::Get().Attach(renderer.get());
    Camera* cam = MakeCamera(w, {0, 10, 0}, {90, 0, 0});
    // Pitched 45 degrees and turned towards +x, the light moves as far sideways as it falls: a 2 m
    // pillar gives a 2 m shadow.
    w.CreateGameObject("Sun")->AddComponent<Light>()->transform().rotation(Quaternion::Euler(45, 90, 0));
    w.CreateGameObject("Settings")->AddComponent<RenderSettings>()->shadowStrength = 1;
    Material grey;
    grey.color = Color(0.8f, 0.8f, 0.8f);
    GameObject* ground = w.CreateGameObject("Ground");
    ground->AddComponent<MeshFilter>()->mesh = PrimitiveType::Plane;
    ground->AddComponent<MeshRenderer>()->sharedMaterial(&grey);
    GameObject* pillar = w.CreateGameObject("Pillar");
    // Scaled to a height of 2 and centred at y = 1, the pillar stands on the ground from y = 0 to
    // 2.
    pillar->transform().position({0, 1, 0});
    pillar->transform().localScale({1, 2, 1});
    pillar->AddComponent<MeshFilter>();
    auto* mr = pillar->AddComponent<MeshRenderer>();
    mr->sharedMaterial(&grey);
    w.RunPendingStarts();

    // Draws a frame and reads the ground at two mirrored spots: x = 1.5 is the middle of the
    // shadow (0.5 to 2.5), x = -1.5 is on the sunny side.
    auto shadeAndSun = [&] {
        w.Frame(0.02f);
        Vector3 shade = cam->WorldToScreenPoint({1.5f, 0, 0}), sunny = cam->WorldToScreenPoint({-1.5f, 0, 0});
        return std::pair{renderer->ReadPixel(int(shade.x), int(shade.y)).r,
                         renderer->ReadPixel(int(sunny.x), int(sunny.y)).r};
    };
    auto [shade, sunny] = shadeAndSun();
    EXPECT_LT(shade, sunny - 0.3f) << "a casting pillar shades the ground";
    // Ground and pillar both count as casters.
    EXPECT_EQ(RenderSystem::Get().lastStats().shadowCasters, 2);
    pillar->SetActive(false);
    // The same spot without the pillar is the reference for the unshadowed ground; comparing with
    // it avoids relying on the sunny side being equally bright.
    float bare = shadeAndSun().first;
    pillar->SetActive(true);
    mr->castShadows = false;
    // The pillar is drawn again but casts nothing, so the spot must match within about two and a
    // half of 255 colour steps.
    EXPECT_NEAR(shadeAndSun().first, bare, 2.5f / 255) << "no shadow from a pillar that casts none";
    EXPECT_EQ(RenderSystem::Get().lastStats().shadowCasters, 1);

    RenderSystem::Get().Attach(nullptr);
    QualitySettings::SetQualityLevel(savedQuality);
}

TEST(RenderSystemOffscreen, SamplesComeFromTheLiveProfileElseTheQualityLevel) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(32, 32, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_NE(renderer, nullptr) << error;
    int savedQuality = QualitySettings::GetQualityLevel();

    World w;
    RenderSystem::Get().Attach(renderer.get());
    MakeCamera(w, {0, 0, -4}, {0, 0, 0});
    PostProcessProfile profile;
    auto* volume = w.CreateGameObject("Volume")->AddComponent<PostProcessVolume>();
    volume->profile = &profile;
    w.RunPendingStarts();
    struct Case {
        const char* name;
        bool volumeOn;
        int profileSamples;
        bool profileEnabled;
        float weight;
        int quality;
        int expected;
    };
    // While the volume is on, its profile decides, even with the pass off or the weight at 0. With
    // the volume off the level decides: 3 gives 4 samples, 2 gives 2, and 1 gives none. The Medium
    // row leaves 4 in the profile to show that a disabled volume's profile is ignored.
    const Case cases[] = {
        {"the profile's 4x over quality Low", true, 4, true, 1, 0, 4},
        {"the profile's none over quality Ultra", true, 0, true, 1, 3, 0},
        {"the profile's 2x with its pass off", true, 2, false, 1, 0, 2},
        {"the profile's 4x at zero weight", true, 4, true, 0, 0, 4},
        {"no volume: Ultra", false, 0, true, 1, 3, 4},
        {"no volume: High", false, 0, true, 1, 2, 2},
        {"no volume: Medium", false, 4, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        volume->enabled(c.volumeOn);
        profile.antiAliasing = c.profileSamples;
        profile.enabled = c.profileEnabled;
        volume->weight = c.weight;
        QualitySettings::SetQualityLevel(c.quality);
        w.Frame(0.02f);
        // This is the count asked for and must match exactly; the statistics below report what the
        // driver really gave.
        EXPECT_EQ(RenderSystem::Get().lastPostProcess().antiAliasing, c.expected) << c.name;
        // Drivers may round a sample count up (llvmpipe gives 4 for 2).
        if (c.expected > 1) {
            EXPECT_GE(RenderSystem::Get().lastStats().samples, c.expected) << c.name;
        } else {
            // No anti-aliasing is reported as 0 samples, not 1.
            EXPECT_EQ(RenderSystem::Get().lastStats().samples, 0) << c.name;
        }
    }
    RenderSystem::Get().Attach(nullptr);
    QualitySettings::SetQualityLevel(savedQuality);
}

}  // namespace
