// Effect components from data: every field reached through the reflection tables (nested modules,
// maps, references), and the shipped models carrying the part names the pose drivers look for.
#include <gtest/gtest.h>

#include "EffectTestScene.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Rope.h"
#include "engine/render/VehiclePose.h"
#include "support/TempAssets.h"

namespace engine {
namespace {

// The template is written as JSON to a temporary asset root, loaded and instantiated. Everything
// is then checked on the copy, partly from the fields and partly from what the components do with
// them once frames run.
TEST(EffectData, TemplateFieldsReachTheComponents) {
    test::TempAssets assets;
    assets.Write("resources/fx_test.json", R"({"template": {"name": "fx_test", "components": [
        {"type": "ParticleSystem", "looping": false, "startColor": "#FF000080", "simulationSpace": "World",
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0.25, "count": 12}]}},
         {"type": "Animator", "speed": 0.5, "bools": {"isMove": true}}],
      "children": [
        {"name": "Rope", "components": [
            {"type": "Rope", "segmentCount": 6, "freeEnd": "fx_test/Rest/End"},
            {"type": "ParticleAttachment", "target": "fx_test/Rest"}]},
        {"name": "Rest", "position": [0, 0, 2], "children": [{"name": "End"}]}]}})");
    Resources::SetAssetRoot(assets.root());
    // The scene's constructor registers the effect types, so it has to come before LoadTemplate,
    // which needs them to turn the type names in the JSON into components.
    test::EffectTestScene s;
    GameObject* t = Resources::LoadTemplate("fx_test");
    ASSERT_NE(t, nullptr);
    GameObject* go = Instantiate(t);

    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(ps->startColor.a, 128 / 255.0f, 1e-4f);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    // Fifteen frames carry the system past the burst at 0.25 s. rateOverTime is 0, so all 12
    // particles come from that burst, and a wrong time or count would show here.
    s.Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 12);

    auto* a = go->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 0.5f);
    EXPECT_TRUE(a->GetBool("isMove"));

    // References point into the copy, not the template.
    Transform* ropeT = go->transform().Find("Rope");
    auto* rope = ropeT->gameObject()->GetComponent<Rope>();
    auto* attachment = ropeT->gameObject()->GetComponent<ParticleAttachment>();
    ASSERT_TRUE(rope && attachment);
    // The path in the JSON starts with the root's own name, while Find starts below the root,
    // hence "fx_test/Rest/End" against "Rest/End".
    EXPECT_EQ(rope->freeEnd.get(), go->transform().Find("Rest/End"));
    EXPECT_EQ(attachment->target.get(), go->transform().Find("Rest"));
    // Six segments need seven points, counting both ends.
    EXPECT_EQ(rope->positions().size(), 7u);
    // Rest is at z = 2 and End adds no offset of its own, so the rope's free end must have been
    // pinned there.
    EXPECT_NEAR(rope->EndPosition().z, 2, 1e-4f);
}

TEST(EffectData, ShippedModelsHaveThePartsThePoseDriversName) {
    // The shipped models use more component types than the effects alone, so both registrations
    // must be done before the templates are loaded.
    RegisterRenderTypes();
    RegisterPhysicsTypes();  // the humanoid carries its ragdoll rig
    test::EffectTestScene s;
    GameObject* humanoidTemplate = Resources::LoadTemplate("models/Humanoid");
    ASSERT_NE(humanoidTemplate, nullptr);
    GameObject* humanoid = Instantiate(humanoidTemplate);
    humanoid->AddComponent<Animator>()->SetBool("isMove", true);
    auto* pose = humanoid->AddComponent<CharacterPose>();
    struct Vehicle {
        const char* model;
        int wheels;
    };
    // Each driver is kept with the wheel count expected of it, so that a single run afterwards
    // serves the humanoid and both vehicles.
    std::vector<std::pair<VehiclePose*, int>> vehicles;
    for (Vehicle v : {Vehicle{"models/Car", 4}, Vehicle{"models/Motorbike", 2}}) {
        GameObject* vt = Resources::LoadTemplate(v.model);
        ASSERT_NE(vt, nullptr) << v.model;
        vehicles.push_back({Instantiate(vt)->AddComponent<VehiclePose>(), v.wheels});
    }
    // The drivers need frames to look up their parts, so the pointers and counts are read only
    // after this.
    s.Run(0.1f);
    // Going through the whole Part range means a part added to the enum is checked against the
    // shipped model too, and a missing one is reported by name.
    for (int p = 0; p < CharacterPose::PartCount; ++p)
        EXPECT_NE(pose->PartTransform(static_cast<CharacterPose::Part>(p)), nullptr)
            << CharacterPose::PartName(static_cast<CharacterPose::Part>(p));
    for (auto [vp, wheels] : vehicles) {
        EXPECT_EQ(vp->wheelCount(), wheels) << vp->gameObject()->name();
        EXPECT_NE(vp->body.get(), nullptr) << vp->gameObject()->name();
    }
}

}  // namespace
}  // namespace engine
