/*
 * Adds the same frame's turn to the sky's angle and the sun's rotation, whichever of them is
 * present.
 */
#include "demo/SkyRotator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace cuff {

void SkyRotator::Update() {
    float turn = degreesPerSecond * Time::deltaTime();
    if (auto* settings = GetComponent<RenderSettings>())
        settings->skyRotation = std::fmod(settings->skyRotation + turn, 360.0f);
    // The turn multiplies from the left to act about the world's up, not the sun's own.
    if (Transform* s = sun.get()) s->rotation(Quaternion::AngleAxis(turn, Vector3::up()) * s->rotation());
}

}  // namespace cuff
