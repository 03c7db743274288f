// Lock-on marker over the crowd's target.
#include "enemies/SuoDing.h"

#include "crowd/PlayersMove.h"
#include "enemies/EnemyMove.h"
#include "engine/core/Time.h"

using namespace engine;

namespace cuff {

void SuoDing::Update() {
    if (transform().childCount() == 0) return;
    Transform* visible = transform().GetChild(0);
    PlayersMove* crowd = PlayersMove::instance.get();
    EnemyMove* target = crowd ? crowd->minEnemy.get() : nullptr;
    // Caught runners are switched off and escaped ones inactive: neither counts as live.
    bool live = target && target->enabled() && target->gameObject()->activeInHierarchy();
    if (live) {
        visible->Rotate({0, 0, kSpinDegreesPerSecond * Time::deltaTime()});
        transform().position(target->transform().position() + Vector3(0, kHeight, 0));
    }
    // Shown again for the next live target; otherwise the marker would vanish for good after the
    // first catch.
    bool show = live && !(crowd && crowd->isEnd);
    if (visible->gameObject()->activeSelf() != show) visible->gameObject()->SetActive(show);
}

}  // namespace cuff
