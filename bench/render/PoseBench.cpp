// Pose drivers: CPU time of one frame for a crowd of 500 posed characters (Animator + CharacterPose,
// six limbs each) running, with a share airborne and a share throwing, as the crowd does in play.
// No GL: posing is pure transform work inside the world's frame; each frame also reads every limb
// mesh's world matrix, as drawing would, so the lazy transform updates are counted too.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/RenderEffectTypes.h"

namespace {

using namespace engine;

void BM_PosedCrowdFrame(benchmark::State& state) {
    RegisterRenderEffectTypes();
    const int count = static_cast<int>(state.range(0));
    auto world = std::make_unique<World>();
    std::vector<Animator*> animators;
    std::vector<Transform*> meshes;
    for (int i = 0; i < count; ++i) {
        GameObject* root = world->CreateGameObject("member");
        root->transform().position({float(i % 20) * 0.6f, 0, float(i / 20) * 0.8f});
        for (const char* part : {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
            GameObject* p = world->CreateGameObject(part, &root->transform());
            // A mesh child under each limb, as the models have.
            GameObject* mesh = world->CreateGameObject("Mesh", &p->transform());
            mesh->transform().localPosition({0, -0.3f, 0});
            meshes.push_back(&mesh->transform());
        }
        auto* a = root->AddComponent<Animator>();
        a->SetBool("isMove", true);
        a->SetBool("isOnGround", i % 5 != 0);
        a->speed = 1.0f + float(i % 7) * 0.1f;
        root->AddComponent<CharacterPose>()->phaseOffset = float(i % 13) / 13.0f;
        animators.push_back(a);
    }
    world->RunPendingStarts();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0)
            for (int i = frame % 4; i < count; i += 4) animators[i]->SetTrigger("isThrow");
        world->Frame(1.0f / 60.0f);
        float sum = 0;
        for (Transform* t : meshes) sum += t->localToWorldMatrix().data()[13];
        benchmark::DoNotOptimize(sum);
        ++frame;
    }
    state.counters["characters"] = count;
}
BENCHMARK(BM_PosedCrowdFrame)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
