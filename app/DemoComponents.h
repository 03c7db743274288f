// Small components for the demo scene that shows the loading path end to end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"

namespace cuff {

// Turns its object at a constant rate (degrees per second of game time).
class Spinner : public engine::Component {
public:
    engine::Vector3 degreesPerSecond{0, 90, 0};
    // Reverses the direction of turn.
    void Flip() { degreesPerSecond = -degreesPerSecond; }
    static void Reflect(engine::TypeBuilder<Spinner>& t) {
        t.Field("degreesPerSecond", &Spinner::degreesPerSecond).Method("Flip", &Spinner::Flip);
    }

protected:
    void Update() override;
};

// Spawns copies of a template at an interval, each removed after its lifetime; raises onSpawn.
class Spawner : public engine::Component {
public:
    engine::Ref<engine::GameObject> prefab;
    float interval = 1;
    float lifetime = 2;
    engine::Vector3 offset{0, 0, 0};
    engine::Event onSpawn;
    int spawned = 0;
    static void Reflect(engine::TypeBuilder<Spawner>& t) {
        t.Field("prefab", &Spawner::prefab)
            .Field("interval", &Spawner::interval)
            .Field("lifetime", &Spawner::lifetime)
            .Field("offset", &Spawner::offset)
            .Field("onSpawn", &Spawner::onSpawn);
    }

protected:
    void Update() override;

private:
    float timer_ = 0;
};

void RegisterDemoTypes();

}  // namespace cuff
