// bench_render: frames per second for 2,000 lit cubes at 540 x 960 in an offscreen context, instanced
// against one draw call per cube, and instanced with the sun's shadow map or the full post-processing
// pass on top.
// Every frame ends with Finish(), so the figure is what the GPU (llvmpipe here) really sustains.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Quaternion.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

struct Scene {
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    std::vector<Matrix4x4> models;
    std::vector<MaterialPropertyBlock> blocks;
    CameraParams camera;
};

Scene* GetScene() {
    static Scene* scene = [] {
        auto* s = new Scene();
        std::string error;
        s->context = GraphicsContext::CreateOffscreen(540, 960, &error);
        if (s->context) s->renderer = Renderer::Create(*s->context, &error);
        if (!s->renderer) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return s;
        }
        std::fprintf(stderr, "bench_render: %s\n", s->context->Description().c_str());
        // A 20 x 100 field of cubes receding down the track, like a crowd seen from behind.
        for (int i = 0; i < 2000; ++i) {
            float x = float(i % 20) * 0.6f - 5.7f, z = float(i / 20) * 0.8f;
            s->models.push_back(Matrix4x4::TRS({x, 0.25f, z}, Quaternion::Euler(0, float(i * 7 % 90), 0),
                                               {0.4f, 0.5f, 0.4f}));
            MaterialPropertyBlock b;
            b.SetColor(Color(0.3f + float(i % 7) * 0.1f, 0.5f, 0.9f - float(i % 5) * 0.1f));
            s->blocks.push_back(b);
        }
        s->camera = CameraParams::Perspective(Matrix4x4::LookAt({0, 6, -8}, {0, 0, 20}, Vector3::up()), 60.0f,
                                              540.0f / 960.0f, 0.3f, 200.0f);
        return s;
    }();
    return scene;
}

void RenderCubes(benchmark::State& state, bool instanced, int quality, bool shadows = false) {
    Scene* s = GetScene();
    if (!s->renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Renderer& r = *s->renderer;
    r.SetInstancing(instanced);
    r.SetPostProcess(PostProcessParams::ForQuality(quality));
    LightingParams lighting;
    lighting.shadows.enabled = shadows;
    r.SetLighting(lighting);
    MeshHandle cube = r.PrimitiveMesh(PrimitiveType::Box);
    MaterialParams lit;
    for (auto _ : state) {
        r.BeginFrame(s->camera);
        for (size_t i = 0; i < s->models.size(); ++i) r.DrawMesh(cube, s->models[i], lit, &s->blocks[i]);
        r.EndFrame();
        r.Finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(r.LastFrameStats().drawCalls);
}

void BM_Cubes2000_Instanced(benchmark::State& state) { RenderCubes(state, true, 0); }
void BM_Cubes2000_OneDrawEach(benchmark::State& state) { RenderCubes(state, false, 0); }
void BM_Cubes2000_Instanced_Shadows(benchmark::State& state) { RenderCubes(state, true, 0, true); }
void BM_Cubes2000_Instanced_FullPost(benchmark::State& state) { RenderCubes(state, true, 2); }

BENCHMARK(BM_Cubes2000_Instanced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cubes2000_OneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cubes2000_Instanced_Shadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cubes2000_Instanced_FullPost)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
