// ParticleSystem: camera-facing particles born by rate and bursts within a cycle of `duration`
// seconds (repeating when looping), moving ballistically, fading through a two-key colour
// gradient. Simulated once per frame on scaled time (or real time with useUnscaledTime); every
// random draw comes from the engine's generator, so a seeded run repeats exactly.
//
// Play/Stop/Clear act on the child systems too unless withChildren is false. Stop lets the live
// particles finish (isPlaying stays true until the last one dies) unless asked to clear. A system
// with playOnAwake plays whenever it becomes enabled; disabling stops and clears it.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/io/Reflection.h"
#include "engine/render/ParticleColorOverLifetime.h"
#include "engine/render/ParticleEmission.h"
#include "engine/render/ParticleShape.h"
#include "engine/render/Renderable.h"

namespace engine {

CUFF_ENUM(ParticleSimulationSpace, Local, World)
CUFF_ENUM(ParticleStopBehavior, StopEmittingAndClear, StopEmitting)

class ParticleSystem : public Renderable {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // times the world's gravity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool additive = false;  // glow (adds light) instead of alpha blending
    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Makes count particles now, whether playing or not (up to maxParticles).
    void Emit(int count);
    // Advances this system alone by seconds, as a frame would.
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    void Draw(Renderer& renderer, const RenderView& view) override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

protected:
    void OnRenderableEnable() override;
    void OnRenderableDisable() override;
    void LateUpdate() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void EmitAged(int count, float ageSpread);
    // Bursts whose time lies in [from, to) of the cycle.
    void FireBursts(float from, float to);

    std::vector<Particle> particles_;
    float time_ = 0;
    float rateAccumulator_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
