// Rope anchor that rides along with the crowd.
#include "track/RopeParentPos.h"

#include "crowd/PlayersMove.h"

using namespace engine;

namespace cuff {

void RopeParentPos::Start() {
    if (PlayersMove* pm = PlayersMove::instance.get())
        startPosdis = transform().position() - pm->transform().position();
}

void RopeParentPos::Update() {
    if (PlayersMove* pm = PlayersMove::instance.get())
        transform().position(pm->transform().position() + startPosdis);
}

}  // namespace cuff
