// TweenMPB's property-block round trip (value kinds, overrides of others kept, start state overtaken)
// and TweenMaterial's instant swaps, then the new members as a data file writes them.
#include <gtest/gtest.h>

#include <functional>

#include "TweenRig.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UITypes.h"
#include "support/TempAssets.h"
#include "tween/TweenMaterial.h"

using namespace engine;
using cuff::TweenMaterial;
using cuff::TweenMPB;
using rig::Advance;

namespace {

PropertyBlock BlockOf(const MeshRenderer& r) {
    // A block read afresh from the renderer; take a new one after a write instead of reusing the
    // old.
    PropertyBlock b;
    r.GetPropertyBlock(b);
    return b;
}

// A mesh renderer with members added by `add`, inside a batch like a scene load.
MeshRenderer* Rig(World& world, const std::function<void(GameObject*)>& add) {
    cuff::RegisterTweenTypes();
    world.BeginBatch();
    GameObject* go = world.CreateGameObject("Mesh");
    auto* r = go->AddComponent<MeshRenderer>();
    // Runs once the renderer exists and before the batch ends, so a test can set fields, or even a
    // state, ahead of the member's Start.
    add(go);
    world.EndBatch();
    world.RunPendingStarts();
    return r;
}

}  // namespace

TEST(TweenMPB, FloatWritesXAndColorOrVectorWriteAllFourAsAColour) {
    struct Row {
        TweenMPB::ValueType type;
        bool asColour;
    };
    // Vector has no reading of its own here: like Color it must be found as a colour, with nothing
    // stored as a float under the same name.
    for (const Row& r : {Row{TweenMPB::ValueType::Float, false}, Row{TweenMPB::ValueType::Color, true},
                         Row{TweenMPB::ValueType::Vector, true}}) {
        SCOPED_TRACE(static_cast<int>(r.type));
        World world;
        TweenMPB* m = nullptr;
        MeshRenderer* renderer = Rig(world, [&](GameObject* go) {
            m = go->AddComponent<TweenMPB>();
            m->valueType = r.type;
            m->valueName = "_Tint";
            m->valueOut = {0, 0, 0, 0};
            m->valueIn = {0.8f, 0.6f, 0.4f, 0.2f};
            m->timeIn = 1;
            // Linear makes half of the 1 s exactly half of valueIn: 0.8, 0.6, 0.4 and 0.2 become
            // 0.4, 0.3, 0.2 and 0.1. With a curved ease these expected numbers would not hold.
            m->easeIn = Ease::Linear;
        });
        m->In();
        Advance(world, 0.5f);
        const PropertyBlock b = BlockOf(*renderer);
        EXPECT_EQ(b.HasColor("_Tint"), r.asColour);
        EXPECT_EQ(b.HasFloat("_Tint"), !r.asColour) << "y, z and w of a float are carried and ignored";
        if (r.asColour) {
            const Color c = b.GetColor("_Tint");
            EXPECT_NEAR(c.r, 0.4f, 1e-5f);
            EXPECT_NEAR(c.g, 0.3f, 1e-5f);
            EXPECT_NEAR(c.b, 0.2f, 1e-5f);
            EXPECT_NEAR(c.a, 0.1f, 1e-5f);
        } else {
            EXPECT_NEAR(b.GetFloat("_Tint"), 0.4f, 1e-5f);
        }
    }
}

// Every write starts from the renderer's overrides as they are now: two members on one renderer,
// and an override set by other code in between, all survive each other's writes.
TEST(TweenMPB, EachWriteKeepsTheOverridesOthersSet) {
    World world;
    TweenMPB *glow = nullptr, *tint = nullptr;
    MeshRenderer* renderer = Rig(world, [&](GameObject* go) {
        // valueType is left at its default, which the GetFloat check at the end shows to be Float.
        glow = go->AddComponent<TweenMPB>();
        glow->valueName = "_Glow";
        glow->valueIn = {1, 0, 0, 0};
        glow->timeIn = 1;
        tint = go->AddComponent<TweenMPB>();
        tint->valueType = TweenMPB::ValueType::Color;
        tint->valueName = "_Color";
        tint->valueIn = {1, 0, 0, 1};
        tint->timeIn = 1;
    });
    glow->In();
    tint->In();
    Advance(world, 0.5f);
    // Both transitions are half done here and write again afterwards. A member that kept its own
    // block from the start, or began with an empty one, would drop _Alpha or the other's value in
    // the second half.
    PropertyBlock outside = BlockOf(*renderer);
    outside.SetFloat("_Alpha", 0.5f);
    renderer->SetPropertyBlock(outside);
    Advance(world, 0.5f);
    const PropertyBlock b = BlockOf(*renderer);
    EXPECT_FLOAT_EQ(b.GetFloat("_Glow"), 1);
    EXPECT_EQ(b.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(b.GetFloat("_Alpha"), 0.5f);
}

TEST(TweenMPB, StateWrittenBeforeTheFirstFrameOvertakesTheStartState) {
    World world;
    TweenMPB* m = nullptr;
    MeshRenderer* renderer = Rig(world, [&](GameObject* go) {
        m = go->AddComponent<TweenMPB>();
        m->valueName = "_Glow";
        m->startState = false;
        m->valueOut = {-1, 0, 0, 0};
        m->valueIn = {2, 0, 0, 0};
        m->timeIn = 0.5f;
        m->State(true);  // before Start: the start state (out, -1) must not follow
    });
    EXPECT_TRUE(m->State());
    // The state changes at the call, but nothing has reached the renderer before the first update,
    // neither the start value -1 nor a first step of the transition.
    EXPECT_FALSE(BlockOf(*renderer).HasFloat("_Glow"));
    Advance(world, 0.5f);
    EXPECT_FLOAT_EQ(BlockOf(*renderer).GetFloat("_Glow"), 2);
}

TEST(TweenMaterial, SwapsAtOnceAndOnlyOnAChangeOfState) {
    // Declared before the world, so they are destroyed after the renderer that points to them.
    Material in, out, other;
    World world;
    TweenMaterial* m = nullptr;
    MeshRenderer* renderer = Rig(world, [&](GameObject* go) {
        m = go->AddComponent<TweenMaterial>();
        m->valueIn = &in;
        m->valueOut = &out;
    });
    EXPECT_TRUE(m->State()) << "in by default";
    EXPECT_EQ(renderer->sharedMaterial(), &in);

    // A third material serves as a marker: had the member assigned anything, valueIn would have
    // replaced it.
    renderer->sharedMaterial(&other);
    m->In();
    m->State(true);
    EXPECT_EQ(renderer->sharedMaterial(), &other) << "the current state again: nothing";
    m->ForceSetState(true);
    EXPECT_EQ(renderer->sharedMaterial(), &in) << "forced: assigned even in the same state";

    // No frame is run in this test, so the swaps seen from here on happened inside the calls
    // themselves.
    m->Out();
    EXPECT_EQ(renderer->sharedMaterial(), &out);
    EXPECT_FALSE(m->State());
    m->Switch();
    EXPECT_EQ(renderer->sharedMaterial(), &in);
    m->ForceOut();
    EXPECT_EQ(renderer->sharedMaterial(), &out);
    EXPECT_FALSE(m->State());
    renderer->sharedMaterial(&other);
    m->ForceIn();  // through valueOut to valueIn within the call
    EXPECT_EQ(renderer->sharedMaterial(), &in);
    EXPECT_TRUE(m->State());
}

TEST(TweenMaterial, FindsAMeshRendererAddedLater) {
    Material in, out;
    cuff::RegisterTweenTypes();
    World world;
    GameObject* go = world.CreateGameObject("Late");
    auto* m = go->AddComponent<TweenMaterial>();
    m->valueIn = &in;
    m->valueOut = &out;
    m->startState = false;
    // Start finds no renderer: the state is still kept, with nothing to assign to.
    world.RunPendingStarts();
    EXPECT_FALSE(m->State());
    auto* renderer = go->AddComponent<MeshRenderer>();
    // The renderer did not exist when Start ran, so In has to work with one that came later, or
    // the swap would be lost.
    m->In();
    EXPECT_EQ(renderer->sharedMaterial(), &in);
}

// The new members as a scene file writes them: enums by name, materials by resource name, scene
// events through the Tweenable base, and the property block reached through a scene event.
TEST(TweenMembersData, NewMembersLoadFromAScene) {
    cuff::RegisterTweenTypes();
    RegisterRenderTypes();
    RegisterUITypes();
    test::TempAssets assets;
    Resources::SetAssetRoot(assets.root());
    assets.Write("resources/materials/On.json", R"({"type": "Material", "color": [1, 0, 0, 1]})");
    assets.Write("resources/materials/Off.json", R"({"type": "Material", "color": [0, 0, 1, 1]})");
    // Panel's events name Lamp, which is defined after it, so the targets can be resolved only
    // once the objects exist. When Panel's out transition ends, Switch flips the material from its
    // default in to out, and In starts the property block's transition.
    assets.Write("scenes/main.json", R"({"objects": [
      {"name": "Panel", "components": [
          {"type": "CanvasGroup", "alpha": 0.3},
          {"type": "TweenAlpha", "startState": "In", "valueIn": 0.8, "timeOut": 0.5,
           "onOutComplete": [{"target": "Lamp", "component": "TweenMaterial", "method": "Switch"},
                             {"target": "Lamp", "component": "TweenMPB", "method": "In"}]}]},
      {"name": "Lamp", "components": [
          {"type": "MeshRenderer"},
          {"type": "TweenMaterial", "valueIn": "materials/On", "valueOut": "materials/Off"},
          {"type": "TweenMPB", "valueType": "Vector", "valueName": "_EmissionColor",
           "valueIn": [0.5, 0.25, 0, 1], "timeIn": 0}]}
    ]})");
    World world;
    InstallSceneLoader(world, BuildList{{"main"}});
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    world.RunPendingStarts();
    auto* group = world.Find("Panel")->GetComponent<CanvasGroup>();
    // Fetched through the base class, so Out is called without knowing which tween it drives.
    auto* panel = world.Find("Panel")->GetComponent<cuff::Tweenable>();
    auto* lamp = world.Find("Lamp")->GetComponent<MeshRenderer>();
    ASSERT_NE(panel, nullptr);
    // 0.8 is valueIn; 0.3 from the CanvasGroup entry would mean the start state was not applied.
    EXPECT_FLOAT_EQ(group->alpha, 0.8f) << "StartStateType In by name";
    ASSERT_NE(lamp->sharedMaterial(), nullptr);
    EXPECT_EQ(lamp->sharedMaterial()->resourceName(), "materials/On");

    panel->Out();
    // Covers the whole timeOut of 0.5 s, so the two events fire within this call. valueOut is not
    // in the data, and its default gives the alpha of 0.
    Advance(world, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(lamp->sharedMaterial()->resourceName(), "materials/Off");
    world.Frame(0.02f);  // the property block's zero-length in completes at the next update
    // valueIn reaches the renderer as a colour although the data says Vector.
    EXPECT_EQ(BlockOf(*lamp).GetColor("_EmissionColor"), Color(0.5f, 0.25f, 0, 1));
}
