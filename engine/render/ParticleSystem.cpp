// Particle simulation and playback state.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

// Simulates particles on the CPU and draws them as billboards. Play, Stop and Clear go through
// Targets to reach this system and optionally those below it. LateUpdate passes the frame time to
// Simulate, which moves and expires the existing particles before emitting new ones through
// EmitAged. Two flags carry the state: emitting_ means new particles are being made, while
// playing_ also stays true until the last one has died.
std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::PlaySelf() {
    // Calling Play on an emitting system does not restart it. After a Stop, it rewinds the clock
    // and keeps particles still in flight.
    if (emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    rateAccumulator_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->particles_.clear();
        // Without clearing, the system counts as playing until its remaining particles expire;
        // Simulate then drops the flag.
        p->playing_ = !p->particles_.empty();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->particles_.clear();
        // A system that is still emitting keeps playing and simply refills.
        if (!p->emitting_) p->playing_ = false;
    }
}

void ParticleSystem::OnRenderableEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnRenderableDisable() {
    particles_.clear();
    playing_ = emitting_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    // Local particles are placed with the current transform and so move with the object; world
    // particles stay where they were born.
    return simulationSpace == ParticleSimulationSpace::World ? p.position
                                                             : transform().TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) { EmitAged(count, 0); }

void ParticleSystem::EmitAged(int count, float ageSpread) {
    // Requests are cut to the free room: with a maximum of 100 and 95 alive, asking for 10 gives
    // 5. If the maximum was lowered below the live count, the result is negative and nothing is
    // emitted.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Vector3 gravity = this->world().gravity() * gravityModifier;
    // Local particles need gravity in the object's own axes, so that they still fall along world
    // gravity when the object is rotated.
    const Vector3 localGravity = world ? gravity : transform().InverseTransformDirection(gravity);
    for (int i = 0; i < count; ++i) {
        Vector3 pos, dir;
        if (shape.shapeType == ParticleShapeType::Sphere) {
            pos = Random::insideUnitSphere() * shape.radius;
            // A point almost at the centre has no usable outward direction, so a random one
            // replaces it.
            dir = pos.sqrMagnitude() > 1e-12f ? pos.normalized() : Random::onUnitSphere();
        } else {
            // The further out on the base disc, the wider the departure, up to the cone's angle.
            Vector2 u = Random::insideUnitCircle();
            float r = u.magnitude();
            // With an angle of 25 degrees, a particle born halfway out (r = 0.5) leaves at 12.5
            // degrees, and one at the centre goes straight along +z.
            float theta = shape.angle * r * Mathf::Deg2Rad;
            float phi = std::atan2(u.y, u.x);
            pos = Vector3(u.x, u.y, 0) * shape.radius;
            dir = Vector3(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta));
        }
        Particle p;
        p.position = world ? transform().TransformPoint(pos) : pos;
        p.velocity = (world ? transform().TransformDirection(dir) : dir) * startSpeed;
        // The floor keeps the age / lifetime division in Draw away from zero.
        p.lifetime = std::max(startLifetime, 1e-4f);
        // Particles of one frame are spread over it, so a stream does not clump at low frame rates.
        p.age = count > 1 ? ageSpread * (count - 1 - i) / count : 0;
        Vector3 g = world ? gravity : localGravity;
        // Moves the particle to where it would be had it been born p.age seconds ago. Four
        // particles over 0.02 s get ages 0.015, 0.01, 0.005 and 0. Position comes first because
        // the formula needs the launch velocity, before gravity is added.
        p.position += p.velocity * p.age + g * (0.5f * p.age * p.age);
        p.velocity += g * p.age;
        particles_.push_back(p);
    }
}

void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& b : emission.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Vector3 gravity = this->world().gravity() * gravityModifier;
    const Vector3 g = world ? gravity : transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Expiring before emission frees room under maxParticles, and particles born below are not
    // advanced a second time in this step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        // The minimum length guarantees progress: a looping system with zero duration would
        // otherwise take zero-length spans forever.
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // A long frame may cross several cycle ends; each gets its bursts.
        while (remaining > 0 && emitting_) {
            // With a duration of 1, time_ at 0.75 and dt 0.5, a looping system runs a span of 0.25
            // to the cycle's end, then another 0.25 from 0.
            float span = std::min(remaining, cycle - time_);
            float from = time_;
            time_ += span;
            remaining -= span;
            // The clock advances even while emission is disabled, so bursts passed meanwhile are
            // not made up later.
            if (emission.enabled) {
                rateAccumulator_ +=
                    std::max(emission.rateOverTime * emission.rateOverTimeMultiplier, 0.0f) * span;
                // Fractions carry over between frames: at 10 per second and 0.016 s steps, 0.16
                // accumulates each time and the seventh step emits one, keeping 0.12. The small
                // bias counts a sum such as 0.99995 as 1, and the clamp below stops the remainder
                // from going negative.
                int n = static_cast<int>(std::floor(rateAccumulator_ + 1e-4f));
                rateAccumulator_ = std::max(rateAccumulator_ - n, 0.0f);
                EmitAged(n, span);
                // A burst at exactly `duration` fires only without looping (looping, that moment is the next 0).
                float to = time_ < cycle ? time_ : (looping ? cycle : std::nextafter(cycle, 2 * cycle + 1));
                FireBursts(from, to);
            }
            if (time_ >= cycle) {
                if (looping) {
                    time_ = 0;
                } else {
                    // A single run ends here: clearing emitting_ leaves the loop and drops the
                    // remaining time, while living particles play out.
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    playing_ = emitting_ || !particles_.empty();
}

void ParticleSystem::LateUpdate() {
    if (!IsAlive()) return;
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Draw(Renderer& renderer, const RenderView&) {
    if (particles_.empty()) return;
    std::vector<Billboard> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_)
        out.push_back(
            {WorldPosition(p), startSize, 0.0f, startColor * colorOverLifetime.Evaluate(p.age / p.lifetime)});
    renderer.DrawBillboards(out, renderer.SoftParticleTexture(), additive);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    // Only settings are registered; running state such as time_ and particles_ is left out.
    t.Field(CUFF_MEMBER(ParticleSystem, duration))
        .Field(CUFF_MEMBER(ParticleSystem, looping))
        .Field(CUFF_MEMBER(ParticleSystem, playOnAwake))
        .Field(CUFF_MEMBER(ParticleSystem, startLifetime))
        .Field(CUFF_MEMBER(ParticleSystem, startSpeed))
        .Field(CUFF_MEMBER(ParticleSystem, startSize))
        .Field(CUFF_MEMBER(ParticleSystem, startColor))
        .Field(CUFF_MEMBER(ParticleSystem, gravityModifier))
        .Field(CUFF_MEMBER(ParticleSystem, simulationSpace))
        .Field(CUFF_MEMBER(ParticleSystem, useUnscaledTime))
        .Field(CUFF_MEMBER(ParticleSystem, maxParticles)).Range(0, 100000)
        .Field(CUFF_MEMBER(ParticleSystem, additive))
        .Field(CUFF_MEMBER(ParticleSystem, emission))
        .Field(CUFF_MEMBER(ParticleSystem, shape))
        .Field(CUFF_MEMBER(ParticleSystem, colorOverLifetime))
        .Call("Play", CallArg::Kind::None, [](ParticleSystem& p, const CallArg&) { p.Play(); })
        .Call("Stop", CallArg::Kind::None, [](ParticleSystem& p, const CallArg&) { p.Stop(); })
        .Call("Clear", CallArg::Kind::None, [](ParticleSystem& p, const CallArg&) { p.Clear(); })
        .Call("Emit", CallArg::Kind::Int, [](ParticleSystem& p, const CallArg& a) { p.Emit(a.i); });
}

}  // namespace engine
