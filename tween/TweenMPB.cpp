// TweenMPB: the property-block round trip of each write.
#include "tween/TweenMPB.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace cuff {

void TweenMPB::Awake() {
    renderer = GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* r = renderer.get()) r->GetPropertyBlock(mpb);
    Body::Awake();
}

void TweenMPB::Write(const engine::Vector4& v) {
    engine::MeshRenderer* r = renderer.get();
    if (!r) return;
    r->GetPropertyBlock(mpb);
    if (valueType == ValueType::Float)
        mpb.SetFloat(valueName, v.x);
    else
        mpb.SetColor(valueName, engine::Color(v.x, v.y, v.z, v.w));
    r->SetPropertyBlock(mpb);
}

void TweenMPB::Reflect(engine::TypeBuilder<TweenMPB>& t) {
    ReflectCommon(t);
    t.Field("valueType", &TweenMPB::valueType)
        .Field("valueName", &TweenMPB::valueName)
        .Field("startState", &TweenMPB::startState)
        .Field("activeWhenIn", &TweenMPB::activeWhenIn)
        .Field("destroyWhenOut", &TweenMPB::destroyWhenOut)
        .Field("disactiveWhenOut", &TweenMPB::disactiveWhenOut)
        .Field("ignoreTimeScale", &TweenMPB::ignoreTimeScale)
        .Field("triggerOutWhenInComplete", &TweenMPB::triggerOutWhenInComplete)
        .Field("externalTimeIn", &TweenMPB::externalTimeIn)
        .Field("externalTimeOut", &TweenMPB::externalTimeOut);
}

}  // namespace cuff
