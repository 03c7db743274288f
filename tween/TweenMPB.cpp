// TweenMPB: the property-block round trip of each write.
#include "tween/TweenMPB.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace cuff {

// Drives one named shader property of the object's mesh renderer through its property block. The
// renderer is looked up once, here, before the body's own Awake, so one added later is not found
// and writes do nothing.
void TweenMPB::Awake() {
    renderer = GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* r = renderer.get()) r->GetPropertyBlock(mpb);
    Body::Awake();
}

void TweenMPB::Write(const engine::Vector4& v) {
    engine::MeshRenderer* r = renderer.get();
    if (!r) return;
    // Read afresh at every write, so properties others have set since the last one are not
    // overwritten by an old copy.
    r->GetPropertyBlock(mpb);
    // A Float takes only x, so (0.5, 1, 1, 1) writes 0.5; otherwise x, y, z, w become red, green,
    // blue, alpha.
    if (valueType == ValueType::Float)
        mpb.SetFloat(valueName, v.x);
    else
        mpb.SetColor(valueName, engine::Color(v.x, v.y, v.z, v.w));
    r->SetPropertyBlock(mpb);
}

void TweenMPB::Reflect(engine::TypeBuilder<TweenMPB>& t) {
    ReflectCommon(t);
    t.Field(CUFF_MEMBER(TweenMPB, valueType))
        .Field(CUFF_MEMBER(TweenMPB, valueName))
        .Field(CUFF_MEMBER(TweenMPB, startState))
        .Field(CUFF_MEMBER(TweenMPB, activeWhenIn))
        .Field(CUFF_MEMBER(TweenMPB, destroyWhenOut))
        .Field(CUFF_MEMBER(TweenMPB, disactiveWhenOut))
        .Field(CUFF_MEMBER(TweenMPB, ignoreTimeScale))
        .Field(CUFF_MEMBER(TweenMPB, triggerOutWhenInComplete))
        .Field(CUFF_MEMBER(TweenMPB, externalTimeIn))
        .Field(CUFF_MEMBER(TweenMPB, externalTimeOut));
}

}  // namespace cuff
