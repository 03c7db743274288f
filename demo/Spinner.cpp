/*
 * Scales the turn by frame time, so frame rate doesn't change the speed.
 */
#include "demo/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace cuff {

void Spinner::Update() { transform().Rotate(degreesPerSecond * engine::Time::deltaTime()); }

}  // namespace cuff
