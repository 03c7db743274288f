// TweenPosition: the per-axis write of the local position.
#include "tween/TweenPosition.h"

#include "engine/core/Transform.h"

namespace cuff {

void TweenPosition::Write(const engine::Vector3& v) {
    // Objects with a UI rectangle take the anchored position (x, y) instead; that path joins here
    // once the UI layer has rectangles.
    engine::Transform& t = transform();
    if (relative && !originPosSetted) {
        originPos = t.localPosition();
        originPosSetted = true;
    }
    engine::Vector3 p = t.localPosition();
    if (x) p.x = relative ? originPos.x + v.x : v.x;
    if (y) p.y = relative ? originPos.y + v.y : v.y;
    if (z) p.z = relative ? originPos.z + v.z : v.z;
    t.localPosition(p);
}

void TweenPosition::Reflect(engine::TypeBuilder<TweenPosition>& t) {
    ReflectCommon(t);
    t.Field("startState", &TweenPosition::startState)
        .Field("activeWhenIn", &TweenPosition::activeWhenIn)
        .Field("disactiveWhenOut", &TweenPosition::disactiveWhenOut)
        .Field("destroyWhenOut", &TweenPosition::destroyWhenOut)
        .Field("x", &TweenPosition::x)
        .Field("y", &TweenPosition::y)
        .Field("z", &TweenPosition::z)
        .Field("relative", &TweenPosition::relative)
        .Field("ignoreTimeScale", &TweenPosition::ignoreTimeScale)
        .Field("ignoreStartState", &TweenPosition::ignoreStartState)
        .Field("triggerOutWhenInComplete", &TweenPosition::triggerOutWhenInComplete);
}

}  // namespace cuff
