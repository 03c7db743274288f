// Damage-number area: spawn, optional spread of the value.
#include "ui/UIDamageNumArea.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/Instantiate.h"
#include "ui/UIDamageNum.h"

using namespace engine;

namespace cuff {

UIDamageNum* UIDamageNumArea::Add(int damage, const Vector3& worldPos, bool critical) {
    if (!damageNumPrefab) return nullptr;
    GameObject* copy = Instantiate(damageNumPrefab.get(), &transform());
    UIDamageNum* num = copy->GetComponent<UIDamageNum>();
    if (!num || !num->Set(damage, worldPos, critical)) {
        world().Destroy(copy);
        return nullptr;
    }
    return num;
}

UIDamageNum* UIDamageNumArea::Add(int damage, float jitter, const Vector3& worldPos, bool critical) {
    float u = Random::Cosmetic().value();
    // nearbyint under the default rounding mode takes halves to the even neighbour.
    int spread = static_cast<int>(std::nearbyint(float(damage) * jitter * 2.0f * (u - 0.5f)));
    return Add(damage + spread, worldPos, critical);
}

}  // namespace cuff
