// StaticBatch: parts merged by look with their colours and poses baked in, what is left out, and
// the merged picture matching the parts drawn one by one.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkQueue.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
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

// Builds scenes of primitive parts under a root object, lets a StaticBatch on that root merge
// them, and checks the merged vertices, the renderers left out, and the picture and draw count
// against unmerged drawing. Parts and the batch's options have to be in place before the merge
// starts, which RunPendingStarts or a direct Build call triggers; groups() then gives the merged
// meshes, waiting for or running a pending merge. The last tests cover merges on the shared work
// queue, which must give the same vertices whichever thread runs them.
MeshRenderer* Part(World& w, Transform* parent, PrimitiveType kind, Material* m, Vector3 pos) {
    GameObject* go = w.CreateGameObject("Part");
    // With false the child keeps its local pose instead of its world pose, so pos is read in the
    // parent's space wherever the root stands.
    go->transform().SetParent(parent, false);
    go->transform().localPosition(pos);
    go->AddComponent<MeshFilter>()->mesh = kind;
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial(m);
    return r;
}

// Red and green differ in colour alone, which is baked into the vertices, so they can share a
// group. The emission of glow and the transparent mode of glass cannot be baked that way.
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
    // A renderer with a property block can change its look later, so it has to stay out of the
    // merge. The block is set before the batch starts.
    PropertyBlock block;
    block.SetColor("_Color", Color::blue());
    flashing->SetPropertyBlock(block);
    MeshRenderer* hidden = Part(w, rt, PrimitiveType::Sphere, &looks.red, {0, 0, 0});
    hidden->gameObject()->SetActive(false);
    auto* batch = root->AddComponent<StaticBatch>();
    w.RunPendingStarts();

    ASSERT_TRUE(batch->built());
    // The three are a, b and glow; glass, flashing and hidden are left out.
    EXPECT_EQ(batch->mergedRenderers(), 3);
    ASSERT_EQ(batch->groups().size(), 2u);  // red and green share a look; the glow does not
    const MeshData& plain = batch->groups()[0].mesh;
    size_t boxVerts = MeshFilter::LowPolyData(PrimitiveType::Box).vertices.size();
    ASSERT_EQ(plain.vertices.size(), 2 * boxVerts);
    // Parts keep their order within a group: the first vertex belongs to a, the last to b.
    EXPECT_EQ(plain.vertices.front().color, Color::red());
    EXPECT_EQ(plain.vertices.back().color, Color::green());
    Vector3 lo, hi;
    plain.Bounds(lo, hi);
    // The unit boxes at x = 0 and x = 2 reach from -0.5 to 2.5, and the one at z = 5 reaches 5.5.
    // In world space the x values would be 100 higher.
    EXPECT_NEAR(lo.x, -0.5f, 1e-5f);  // local to the batch, not the world
    EXPECT_NEAR(hi.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hi.z, 5.5f, 1e-5f);
    EXPECT_EQ(batch->groups()[1].look.get(), &looks.glow);

    // Merged renderers are switched off, or their parts would be drawn twice.
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(glow->enabled());
    EXPECT_TRUE(glass->enabled());     // sorted with the other transparent draws
    EXPECT_TRUE(flashing->enabled());  // its block still changes it
    EXPECT_TRUE(hidden->enabled());

    // A second call must neither merge again nor lose the count, although the source renderers are
    // disabled by now.
    batch->Build();  // once only
    EXPECT_EQ(batch->mergedRenderers(), 3);

    // The merged bounds: parts reach from x = 99.5 to 102.5 in the world.
    EXPECT_EQ(batch->DistanceTo({101, 1, 2}), 0.0f);
    // The nearest merged point is at z = 5.5, so the distance is 200 - 5.5 = 194.5. Measured to
    // the bounds, not to the root's position.
    EXPECT_GT(batch->DistanceTo({101, 0, 200}), 190.0f);
    EXPECT_LT(batch->DistanceTo({101, 0, 200}), 200.0f);
}

TEST(StaticBatch, BakedLightingLightsLitPartsOnceAndDrawsThemUnlit) {
    World w;
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().rotation(Quaternion::Euler(90, 0, 0));  // straight down
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1, 1, 1, 1);
    light->intensity = 0.5f;
    auto* settings = w.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
    settings->ambientIntensity = 1;
    Material red, glow;
    red.color = Color(1, 0, 0, 1);
    // Keeps its default white colour, which the last loop expects untouched by the light.
    glow.mode = MaterialMode::Unlit;
    GameObject* root = w.CreateGameObject("Scenery");
    Part(w, &root->transform(), PrimitiveType::Box, &red, {0, 0, 0});
    Part(w, &root->transform(), PrimitiveType::Box, &glow, {3, 0, 0});
    auto* batch = root->AddComponent<StaticBatch>();
    // Set before RunPendingStarts, as the merge reads it.
    batch->bakeLighting = true;
    w.RunPendingStarts();

    ASSERT_EQ(batch->groups().size(), 2u);
    const StaticBatch::Group& lit = batch->groups()[0];
    // The light is now in the vertex colours, so the group draws unlit; drawing it lit would apply
    // the light a second time.
    EXPECT_EQ(lit.mode, MaterialMode::Unlit);
    bool sawTop = false, sawSide = false;
    for (const Vertex& v : lit.mesh.vertices) {
        // An upward face meets the sun head on: 0.2 + 0.5 * 1 = 0.7, times the material's red of
        // 1. Side faces are at right angles to the sun and keep the ambient 0.2. Downward faces
        // match neither branch.
        if (v.normal.y > 0.99f) {
            sawTop = true;
            EXPECT_NEAR(v.color.r, 0.7f, 1e-4f);  // ambient 0.2 + sun 0.5
        } else if (std::abs(v.normal.y) < 0.01f) {
            sawSide = true;
            EXPECT_NEAR(v.color.r, 0.2f, 1e-4f);  // ambient only
        }
        EXPECT_EQ(v.color.g, 0.0f);
    }
    // Without these flags the loop would also pass if no vertex had matched either branch.
    EXPECT_TRUE(sawTop && sawSide);
    for (const Vertex& v : batch->groups()[1].mesh.vertices)
        EXPECT_EQ(v.color, Color::white()) << "an unlit part keeps its own colour";
}

TEST(StaticBatch, LowDetailMergesFacetedRoundParts) {
    World w;
    Material m;
    // Merges the same four shapes under a new root and returns the triangle count. They share one
    // material, so they land in a single group. Build is called directly here, without waiting for
    // the world's starts.
    auto build = [&](bool low) {
        GameObject* root = w.CreateGameObject("Scenery");
        for (PrimitiveType k : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Box})
            Part(w, &root->transform(), k, &m, {0, 0, 0});
        auto* batch = root->AddComponent<StaticBatch>();
        batch->lowDetail = low;
        batch->Build();
        return batch->groups().at(0).mesh.TriangleCount();
    };
    size_t full = build(false), low = build(true);
    EXPECT_LT(low * 2, full);
    // The floor is 12 + 3 * 8 = 36 triangles: 12 for the box and 8 for each of the three round
    // shapes.
    EXPECT_GT(low, 12u + 3 * 8u);  // still round-ish: more than a box and three wedges
}

TEST(StaticBatchOffscreen, DrawsWhatThePartsDrewInFewerDraws) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(64, 64, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_NE(renderer, nullptr) << error;

    // Results go out through references because ASSERT_TRUE needs a function that returns void. A
    // call builds a fresh world, so the two pictures differ in the batch alone.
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
    // Compares byte by byte, over the colour channels and alpha. A difference of up to 8 of 255 is
    // accepted, and 64 * 64 * 4 = 16384 bytes allow fewer than 163 larger ones.
    for (size_t i = 0; i < parts.size(); ++i)
        if (std::abs(int(parts[i]) - int(merged[i])) > 8) ++differing;
    EXPECT_LT(differing, parts.size() / 100) << "the merged picture differs";
    // Three unlit opaque parts merge into one group despite their two colours, so one draw
    // replaces three.
    EXPECT_EQ(mergedStats.meshDraws, 1);
    EXPECT_EQ(partStats.meshDraws, 3);
}

TEST(StaticBatchOffscreen, KeepsNoMeshCopyOnceUploadedAndDrawsTheSameForAnotherRenderer) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(48, 48, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto first = Renderer::Create(*context, &error);
    ASSERT_NE(first, nullptr) << error;
    // Two renderers on the same context, to see whether the batch can serve a second one after its
    // first upload.
    auto second = Renderer::Create(*context, &error);
    ASSERT_NE(second, nullptr) << error;
    World w;
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag("MainCamera");
    cam->transform().position({0, 0, -6});
    cam->AddComponent<Camera>();
    Material red, lit;
    red.color = Color::red();
    red.mode = MaterialMode::Unlit;
    lit.color = Color::green();
    GameObject* root = w.CreateGameObject("Scenery");
    Part(w, &root->transform(), PrimitiveType::Box, &red, {-1, 0, 0});
    Part(w, &root->transform(), PrimitiveType::Sphere, &lit, {1, 0, 0});
    auto* batch = root->AddComponent<StaticBatch>();
    batch->bakeLighting = true;
    w.RunPendingStarts();
    // The unlit part and the lit part with baked light stay in separate groups, which gives the
    // two draws counted below.
    ASSERT_EQ(batch->groups().size(), 2u);
    auto draw = [&](Renderer& r) {
        RenderSystem::Get().Attach(&r);
        w.Frame(0.02f);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(r.ReadPixels(rgba, width, height));
        EXPECT_EQ(r.LastFrameStats().meshDraws, 2);
        RenderSystem::Get().Attach(nullptr);
        return rgba;
    };
    std::vector<uint8_t> byFirst = draw(*first);
    // The vertices and indices are gone after the first draw, so code that wants to read a group's
    // mesh has to do so before that.
    for (const StaticBatch::Group& g : batch->groups())
        EXPECT_TRUE(g.mesh.vertices.empty() && g.mesh.indices.empty()) << "the merged mesh stays on the GPU only";
    std::vector<uint8_t> bySecond = draw(*second);
    // Exact equality, without a tolerance: the second merge has to repeat the first one's result,
    // baked colours included.
    EXPECT_EQ(byFirst, bySecond) << "merged again, baked light included, for the second renderer";
    // Pure red has zero green and blue, so a picture without a zero byte would be missing the box.
    EXPECT_GT(std::count(byFirst.begin(), byFirst.end(), uint8_t(0)), 0);
}

TEST(StaticBatchOffscreen, ABatchBeyondItsDrawDistanceIsSkipped) {
    std::string error;
    auto context = GraphicsContext::CreateOffscreen(32, 32, &error);
    if (!context) GTEST_SKIP() << "no GL context can be created here: " << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_NE(renderer, nullptr) << error;
    World w;
    RenderSystem::Get().Attach(renderer.get());
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag("MainCamera");
    cam->AddComponent<Camera>();
    Material m;
    GameObject* root = w.CreateGameObject("Scenery");
    // The camera is at the origin, so the near face of the box is 49.5 away.
    Part(w, &root->transform(), PrimitiveType::Box, &m, {0, 0, 50});
    auto* batch = root->AddComponent<StaticBatch>();
    struct Case {
        float drawDistance;
        int draws;
    };
    w.RunPendingStarts();
    // A draw distance of 0 means no limit. 60 lies beyond the box at about 50 and draws it, 40
    // ends before it and skips it.
    for (Case c : {Case{0, 1}, Case{60, 1}, Case{40, 0}}) {
        // Changed after the merge on purpose: the distance is looked at when a frame is drawn, so
        // no rebuild is needed.
        batch->drawDistance = c.drawDistance;
        w.Frame(0.02f);
        EXPECT_EQ(renderer->LastFrameStats().meshDraws, c.draws) << "draw distance " << c.drawDistance;
    }
    RenderSystem::Get().Attach(nullptr);
}

// A merge big enough to run on a helper thread gives, part for part, the vertices that small
// merges made on the spot give; a batch destroyed while its merge runs waits for it.
TEST(StaticBatch, AMergeOnAHelperThreadMatchesSmallMergesPartForPart) {
    World w;
    Looks looks;
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().rotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    constexpr int kParts = 120;  // spheres: far past the size that goes to a helper
    // Spreads shape, colour, position and rotation by index, so a part out of order would show.
    // For i = 24 it is a green cylinder at (2, 2, 1.5), turned by (168, 312, 0).
    auto place = [&](Transform* parent, int i) {
        Part(w, parent, i % 3 ? PrimitiveType::Sphere : PrimitiveType::Cylinder, i % 2 ? &looks.red : &looks.green,
             {float(i % 11), float(i / 11), float(i % 7) * 0.5f})
            ->transform()
            .localRotation(Quaternion::Euler(float(i * 7), float(i * 13), 0));
    };
    GameObject* big = w.CreateGameObject("Big");
    big->transform().position({5, 1, -2});
    for (int i = 0; i < kParts; ++i) place(&big->transform(), i);
    auto* bigBatch = big->AddComponent<StaticBatch>();
    bigBatch->bakeLighting = true;
    std::vector<StaticBatch*> small;
    for (int i = 0; i < kParts; ++i) {
        GameObject* one = w.CreateGameObject("One");
        // The same root pose as the big batch, so the local vertices and the light baked into them
        // can be compared directly.
        one->transform().position({5, 1, -2});
        place(&one->transform(), i);
        small.push_back(one->AddComponent<StaticBatch>());
        small.back()->bakeLighting = true;
    }
    GameObject* dropped = w.CreateGameObject("Dropped");
    for (int i = 0; i < kParts; ++i) place(&dropped->transform(), i);
    dropped->AddComponent<StaticBatch>();
    w.RunPendingStarts();
    // Destroyed straight after the start, before its groups are asked for, so its merge may still
    // be queued or running.
    w.DestroyImmediate(dropped);

    // Colours are baked in, so the two looks share one group, holding the parts in their order.
    ASSERT_EQ(bigBatch->groups().size(), 1u);
    const std::vector<Vertex>& merged = bigBatch->groups()[0].mesh.vertices;
    // Index in the merged vertices where the current part begins.
    size_t at = 0;
    for (int i = 0; i < kParts; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(small[i]->groups().size(), 1u);
        const std::vector<Vertex>& part = small[i]->groups()[0].mesh.vertices;
        // Checked before the loop, which would otherwise read past the end of a merge that came
        // out too short.
        ASSERT_LE(at + part.size(), merged.size());
        for (size_t v = 0; v < part.size(); ++v) {
            const Vertex& a = merged[at + v];
            const Vertex& b = part[v];
            // Exact comparison: both ways of merging have to do the same arithmetic, not just come
            // close.
            ASSERT_TRUE(a.position == b.position && a.normal == b.normal && a.color == b.color) << v;
        }
        at += part.size();
    }
    // Nothing may follow the last part either.
    EXPECT_EQ(at, merged.size());
    EXPECT_GT(bigBatch->DistanceTo({5, 1, 500}), 450.0f);
}

namespace {

// Counts this process's threads as the entries of its task directory, leaving out those that start
// with a dot. Where the directory cannot be opened the result is 0.
int Threads() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

}  // namespace

// Big batches while every helper of the engine's queue is busy start no thread of their own: each
// waits in the queue until drawing (here the groups) needs it, is then merged by the thread that
// asks, and holds the same vertices as the rest.
TEST(StaticBatch, BigBatchesWaitForTheQueueAndMergeTheSameWhoeverRunsThem) {
    WorkQueue& queue = WorkQueue::Shared();
    std::mutex m;
    std::condition_variable cv;
    unsigned held = 0;
    bool release = false;
    std::vector<WorkQueue::Ticket> holds;
    // Fills every helper with a job that blocks until release is set, so no helper is free to take
    // a merge.
    for (unsigned i = 0; i < queue.maxHelpers(); ++i)
        holds.push_back(queue.Submit([&] {
            std::unique_lock<std::mutex> lock(m);
            ++held;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        }));
    {
        std::unique_lock<std::mutex> lock(m);
        // Waits until the jobs are really running. A helper that had not yet started its job could
        // still pick up a batch.
        cv.wait(lock, [&] { return held == queue.maxHelpers(); });
    }

    World w;
    Looks looks;
    std::vector<StaticBatch*> batches;
    for (int b = 0; b < 6; ++b) {
        GameObject* root = w.CreateGameObject("Scenery");
        for (int i = 0; i < 120; ++i)
            Part(w, &root->transform(), PrimitiveType::Sphere, &looks.red, {float(i % 11), float(i / 11), 0});
        batches.push_back(root->AddComponent<StaticBatch>());
    }
    // Taken after the helpers have started, so their threads are already in the count and a higher
    // one would mean a thread started for a batch.
    const int before = Threads();
    w.RunPendingStarts();
    EXPECT_EQ(Threads(), before);
    // Two merge here and now; the others once the helpers are free again.
    ASSERT_EQ(batches[5]->groups().size(), 1u);
    // Asked for out of order, 5 before 2, while the helpers are still blocked: the calling thread
    // has to merge just the batch it needs, and waiting for a helper here would hang.
    ASSERT_EQ(batches[2]->groups().size(), 1u);
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex the waiting jobs check it with, so the wake-up cannot be missed.
        release = true;
        cv.notify_all();
    }
    // The jobs use the mutex, the condition variable and the counters of this function by
    // reference, so they must be finished before it returns.
    for (const WorkQueue::Ticket& t : holds) queue.Wait(t);
    const std::vector<Vertex>& first = batches[0]->groups()[0].mesh.vertices;
    ASSERT_GE(first.size(), 4096u);  // big enough for the queue
    // Batches 2 and 5 were merged by this thread while the helpers were blocked. Comparing with
    // batch 0, left until after the release, shows that the timing does not change the result.
    for (size_t b = 1; b < batches.size(); ++b) {
        SCOPED_TRACE(b);
        ASSERT_EQ(batches[b]->groups().size(), 1u);
        const std::vector<Vertex>& v = batches[b]->groups()[0].mesh.vertices;
        ASSERT_EQ(v.size(), first.size());
        for (size_t i = 0; i < v.size(); ++i)
            ASSERT_TRUE(v[i].position == first[i].position && v[i].normal == first[i].normal &&
                        v[i].color == first[i].color)
                << i;
    }
}
