// StaticBatch: parts merged by look with their colours and poses baked in, what is left out, and
// the merged picture matching the parts drawn one by one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"

using namespace engine;

namespace {

MeshRenderer* Part(World& w, Transform* parent, PrimitiveType kind, Material* m, Vector3 pos) {
    GameObject* go = w.CreateGameObject("Part");
    go->transform().SetParent(parent, false);
    go->transform().localPosition(pos);
    go->AddComponent<MeshFilter>()->mesh = kind;
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial(m);
    return r;
}

struct Looks {
    Material red, green, glow, glass;
    Looks() {
        red.color = Color::red();
        green.color = Color::green();
        glow.color = Color::white();
        glow.emission = Color(1, 1, 0, 1);
        glass.mode = MaterialMode::Transparent;
    }
};

}  // namespace

TEST(StaticBatch, MergesOpaquePartsByLookWithColoursAndPosesBakedIn) {
    World w;
    Looks looks;
    GameObject* root = w.CreateGameObject("Scenery");
    root->transform().position({100, 0, 0});  // parts are merged in the batch's own space
    Transform* rt = &root->transform();
    MeshRenderer* a = Part(w, rt, PrimitiveType::Box, &looks.red, {0, 0, 5});
    MeshRenderer* b = Part(w, rt, PrimitiveType::Box, &looks.green, {2, 0, 0});
    MeshRenderer* glow = Part(w, rt, PrimitiveType::Box, &looks.glow, {0, 3, 0});
    MeshRenderer* glass = Part(w, rt, PrimitiveType::Box, &looks.glass, {0, 0, 0});
    MeshRenderer* flashing = Part(w, rt, PrimitiveType::Box, &looks.red, {0, 0, 0});
    PropertyBlock block;
    block.SetColor("_Color", Color::blue());
    flashing->SetPropertyBlock(block);
    MeshRenderer* hidden = Part(w, rt, PrimitiveType::Sphere, &looks.red, {0, 0, 0});
    hidden->gameObject()->SetActive(false);
    auto* batch = root->AddComponent<StaticBatch>();
    w.RunPendingStarts();

    ASSERT_TRUE(batch->built());
    EXPECT_EQ(batch->mergedRenderers(), 3);
    ASSERT_EQ(batch->groups().size(), 2u);  // red and green share a look; the glow does not
    const MeshData& plain = batch->groups()[0].mesh;
    size_t boxVerts = MeshFilter::LowPolyData(PrimitiveType::Box).vertices.size();
    ASSERT_EQ(plain.vertices.size(), 2 * boxVerts);
    EXPECT_EQ(plain.vertices.front().color, Color::red());
    EXPECT_EQ(plain.vertices.back().color, Color::green());
    Vector3 lo, hi;
    plain.Bounds(lo, hi);
    EXPECT_NEAR(lo.x, -0.5f, 1e-5f);  // local to the batch, not the world
    EXPECT_NEAR(hi.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hi.z, 5.5f, 1e-5f);
    EXPECT_EQ(batch->groups()[1].look.get(), &looks.glow);

    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(glow->enabled());
    EXPECT_TRUE(glass->enabled());     // sorted with the other transparent draws
    EXPECT_TRUE(flashing->enabled());  // its block still changes it
    EXPECT_TRUE(hidden->enabled());

    batch->Build();  // once only
    EXPECT_EQ(batch->mergedRenderers(), 3);
}

TEST(StaticBatchOffscreen, DrawsWhatThePartsDrewInFewerDraws) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(64, 64, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_NE(renderer, nullptr) << error;

    auto draw = [&](bool batched, std::vector<uint8_t>& rgba, FrameStats& stats) {
        World w;
        RenderSystem::Get().Attach(renderer.get());
        GameObject* cam = w.CreateGameObject("Main Camera");
        cam->tag("MainCamera");
        cam->transform().position({0, 0, -6});
        cam->AddComponent<Camera>();
        Material red, green;
        red.color = Color::red();
        red.mode = MaterialMode::Unlit;
        green.color = Color::green();
        green.mode = MaterialMode::Unlit;
        GameObject* root = w.CreateGameObject("Scenery");
        Part(w, &root->transform(), PrimitiveType::Box, &red, {-1, 0, 0});
        Part(w, &root->transform(), PrimitiveType::Sphere, &green, {1, 0, 0});
        Part(w, &root->transform(), PrimitiveType::Cylinder, &red, {0, 1.5f, 0});
        if (batched) root->AddComponent<StaticBatch>();
        w.RunPendingStarts();
        w.Frame(0.02f);
        int width = 0, height = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, width, height));
        stats = renderer->LastFrameStats();
        RenderSystem::Get().Attach(nullptr);
    };
    std::vector<uint8_t> parts, merged;
    FrameStats partStats, mergedStats;
    draw(false, parts, partStats);
    draw(true, merged, mergedStats);
    ASSERT_EQ(parts.size(), merged.size());
    size_t differing = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (std::abs(int(parts[i]) - int(merged[i])) > 8) ++differing;
    EXPECT_LT(differing, parts.size() / 100) << "the merged picture differs";
    EXPECT_EQ(mergedStats.meshDraws, 1);
    EXPECT_EQ(partStats.meshDraws, 3);
}
