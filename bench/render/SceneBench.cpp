// bench_render, scene layer: a level-sized view — 500 humanoids from the model template (ten mesh
// parts each) and 1,000 track pieces, all in front of one camera at 540 x 960 with the sun, fog,
// shadows and a quality profile, with and without 4x anti-aliasing. Reports the CPU time to build
// and submit a frame through the RenderSystem (the wait for the GPU is outside the timed region;
// llvmpipe, though, transforms vertices inside the submitting GL calls, so build_ms is the scene
// layer's own share), the draw calls, triangles and mesh draws of the frame, the samples per pixel,
// and frames per second including the GPU.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

struct LevelView {
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    PostProcessProfile* profile = nullptr;
    int meshRenderers = 0;
};

// Arguments: the quality level (0 draws no shadows; 2 is High) and the anti-aliasing samples the
// profile asks for (0: none).
void Configure(LevelView* s, const benchmark::State& state) {
    QualitySettings::SetQualityLevel(int(state.range(0)));
    s->profile->antiAliasing = int(state.range(1));
}

LevelView* GetLevel() {
    static LevelView* level = [] {
        auto* s = new LevelView();
        std::string error;
        s->context = GraphicsContext::CreateOffscreen(540, 960, &error);
        if (s->context) s->renderer = Renderer::Create(*s->context, &error);
        if (!s->renderer) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return s;
        }
        RegisterRenderTypes();
        Resources::SetAssetRoot(CUFF_ASSET_DIR);
        s->world = std::make_unique<World>();
        World& w = *s->world;
        RenderSystem::Get().Attach(s->renderer.get());

        GameObject* cam = w.CreateGameObject("Main Camera");
        cam->tag("MainCamera");
        cam->transform().SetPositionAndRotation({0, 14, -16}, Quaternion::Euler(35, 0, 0));
        cam->AddComponent<Camera>()->farClipPlane = 300;
        w.CreateGameObject("Sun")->AddComponent<Light>()->transform().rotation(Quaternion::Euler(50, -30, 0));
        auto* settings = w.CreateGameObject("Settings")->AddComponent<RenderSettings>();
        settings->fog = true;
        auto* volume = settings->gameObject()->AddComponent<PostProcessVolume>();
        s->profile = Resources::Load<PostProcessProfile>("quality/Quality High");
        volume->profile = s->profile;
        QualitySettings::SetQualityLevel(2);

        // 1,000 track pieces: a 4-wide road of slabs with kerbs, receding to z = 125.
        Material* track = Resources::Load<Material>("materials/Track");
        Material* kerb = Resources::Load<Material>("materials/Red");
        for (int i = 0; i < 1000; ++i) {
            GameObject* piece = w.CreateGameObject("Track");
            int lane = i % 4, row = i / 4;
            bool isKerb = lane == 0 || lane == 3;
            piece->transform().position({float(lane) * 2.0f - 3.0f, -0.1f, float(row) * 0.5f});
            piece->transform().localScale({isKerb ? 0.5f : 2.0f, 0.2f, 0.5f});
            piece->AddComponent<MeshFilter>();
            piece->AddComponent<MeshRenderer>()->sharedMaterial(isKerb ? kerb : track);
        }
        // 500 characters in a 20 x 25 block ahead of the camera.
        GameObject* humanoid = Resources::LoadTemplate("models/Humanoid");
        for (int i = 0; i < 500; ++i) {
            Vector3 p{float(i % 20) * 0.35f - 3.3f, 0, float(i / 20) * 1.2f + 2.0f};
            Instantiate(humanoid, p, Quaternion::Euler(0, float(i * 37 % 40) - 20, 0));
        }
        w.RunPendingStarts();
        s->meshRenderers = int(w.FindObjectsOfType<MeshRenderer>().size());
        std::fprintf(stderr, "bench_render: %s; %d mesh renderers\n", s->context->Description().c_str(),
                     s->meshRenderers);
        return s;
    }();
    return level;
}

// CPU side only: Render() queues, sorts, uploads and issues the draws; the GPU runs behind.
void BM_LevelView_BuildAndSubmit(benchmark::State& state) {
    LevelView* s = GetLevel();
    if (!s->renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    RenderSystem& rs = RenderSystem::Get();
    Configure(s, state);
    double build = 0, submit = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rs.Render();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        build += rs.lastBuildSeconds();
        submit += rs.lastSubmitSeconds();
        s->renderer->Finish();
    }
    double n = double(state.iterations());
    state.counters["build_ms"] = build / n * 1e3;
    state.counters["flush_ms"] = submit / n * 1e3;
    state.counters["triangles"] = double(rs.lastStats().triangles);
    state.counters["draw_calls"] = double(rs.lastStats().drawCalls);
    state.counters["mesh_draws"] = double(rs.lastStats().meshDraws);
    state.counters["mesh_renderers"] = double(s->meshRenderers);
    state.counters["samples"] = double(rs.lastStats().samples);
}

// Whole frames, GPU included (llvmpipe here): what a player would see.
void BM_LevelView_FullFrame(benchmark::State& state) {
    LevelView* s = GetLevel();
    if (!s->renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Configure(s, state);
    for (auto _ : state) {
        s->world->Frame(1.0f / 60.0f);
        s->renderer->Finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(RenderSystem::Get().lastStats().drawCalls);
    state.counters["samples"] = double(RenderSystem::Get().lastStats().samples);
}

BENCHMARK(BM_LevelView_BuildAndSubmit)
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_LevelView_FullFrame)
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
