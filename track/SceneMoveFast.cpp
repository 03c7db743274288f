// Speed lines: one every few frames around the airborne crowd, streaming backwards, then gone.
#include "track/SceneMoveFast.h"

#include "crowd/PlayersMove.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "engine/tweening/TransformTweens.h"

using namespace engine;

namespace cuff {

// Builds up time only while the crowd is airborne, and each time the interval is passed places a
// line near the crowd and hands it to a tween that moves and finally destroys it.
void SceneMoveFast::Update() {
    PlayersMove* pm = PlayersMove::instance.get();
    if (!pm || pm->isOnGroud) return;
    timer += Time::deltaTime();
    if (!(timer > kInterval)) return;
    // Leftover time is discarded, so a long frame of 0.1 s yields one line, not three.
    timer = 0;
    if (!linePre) return;
    GameObject* line = Instantiate(linePre.get(), &transform());
    if (!line) return;
    // Whole-number offsets, upper bounds exclusive.
    Vector3 offset(static_cast<float>(Random::Range(-4, 4)), static_cast<float>(Random::Range(-6, 6)),
                   static_cast<float>(Random::Range(0, 8)));
    line->transform().position(pm->transform().position() + offset);
    // The tween outlasts this call, so its callback tests a Ref in case the line was destroyed
    // earlier.
    Ref<GameObject> copy = line;
    MoveZTo(line->transform(), line->transform().position().z - kTravel, kLifetime).OnComplete([copy] {
        if (copy) Destroy(copy.get());
    });
}

void SceneMoveFast::Reflect(TypeBuilder<SceneMoveFast>& t) {
    t.Field(CUFF_MEMBER(SceneMoveFast, linePre)).Field(CUFF_MEMBER(SceneMoveFast, timer));
}

}  // namespace cuff
