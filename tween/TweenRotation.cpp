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
    t.Field("startState", &TweenRotation::startState)
        .Field("x", &TweenRotation::x)
        .Field("y", &TweenRotation::y)
        .Field("z", &TweenRotation::z)
        .Field("relative", &TweenRotation::relative)
        .Field("ignoreTimeScale", &TweenRotation::ignoreTimeScale)
        .Field("externalTimeIn", &TweenRotation::externalTimeIn)
        .Field("externalTimeOut", &TweenRotation::externalTimeOut);
}

}  // namespace cuff
