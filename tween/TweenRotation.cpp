// TweenRotation: the per-axis write of the local Euler angles.
#include "tween/TweenRotation.h"

#include "engine/core/Transform.h"

namespace cuff {

void TweenRotation::Write(const engine::Vector3& v) {
    engine::Transform& t = transform();
    const engine::Quaternion now = t.localRotation();
    const engine::Vector3 current = wrote && now == lastWritten ? lastAngles : now.eulerAngles();
    if (relative && !originSet) {
        origin = current;
        originSet = true;
    }
    engine::Vector3 e = current;
    if (x) e.x = relative ? origin.x + v.x : v.x;
    if (y) e.y = relative ? origin.y + v.y : v.y;
    if (z) e.z = relative ? origin.z + v.z : v.z;
    t.localRotation(engine::Quaternion::Euler(e));
    // What the transform keeps (it may normalise), so the next write recognises its own rotation.
    lastWritten = t.localRotation();
    lastAngles = e;
    wrote = true;
}

void TweenRotation::Reflect(engine::TypeBuilder<TweenRotation>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenRotation, startState))
        .Field(CUFF_MEMBER(TweenRotation, x))
        .Field(CUFF_MEMBER(TweenRotation, y))
        .Field(CUFF_MEMBER(TweenRotation, z))
        .Field(CUFF_MEMBER(TweenRotation, relative))
        .Field(CUFF_MEMBER(TweenRotation, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenRotation, externalTimeIn))
        .Field(CUFF_MEMBER(TweenRotation, externalTimeOut));
}

}  // namespace cuff
