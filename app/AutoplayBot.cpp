// The autoplay bot's decision, once per frame.
#include "app/AutoplayBot.h"

#include "crowd/PlayersMove.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Input.h"

using namespace engine;

namespace cuff {

// Holds or releases the game's pointer from the crowd's ground contact and vertical speed,
// counting each change from released to held even when it does not drive.
void AutoplayBot::PollInput() {
    PlayersMove* pm = PlayersMove::instance.get();
    bool hold = false;
    if (pm && pm->isActiveAndEnabled()) {
        if (pm->isOnGroud) {
            hold = true;
        } else if (Rigidbody* rb = pm->rig.get()) {
            hold = rb->velocity().y < -2.0f;
        }
    }
    if (hold && !held_) ++presses_;
    held_ = hold;
    if (!drive_) return;
    // Feeding the current position back leaves the pointer where it was.
    Vector2 centre = Input::pointerPosition();
    Input::SetPointer(hold, centre);
}

}  // namespace cuff
