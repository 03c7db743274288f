// FXMoveTo: the three ways of moving and the arrival.
#include "fx/FXMoveTo.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "util/Bezier.h"

using namespace engine;

namespace cuff {

void FXMoveTo::Reflect(TypeBuilder<FXMoveTo>& t) {
    t.Field(CUFF_MEMBER(FXMoveTo, moveType))
        .Field(CUFF_MEMBER(FXMoveTo, linearSpeed))
        .Field(CUFF_MEMBER(FXMoveTo, lerpSpeed))
        .Field(CUFF_MEMBER(FXMoveTo, bezierOffset))
        .Field(CUFF_MEMBER(FXMoveTo, bezierSpeed))
        .Field(CUFF_MEMBER(FXMoveTo, threshold))
        .Field(CUFF_MEMBER(FXMoveTo, enableScaleCurve))
        .Field(CUFF_MEMBER(FXMoveTo, scaleCurve))
        .Field(CUFF_MEMBER(FXMoveTo, onReachTarget))
        .Field(CUFF_MEMBER(FXMoveTo, target))
        .Field(CUFF_MEMBER(FXMoveTo, targetPos));
}

Vector3 FXMoveTo::TargetPoint() const {
    const Transform* tr = target.get();
    return tr ? tr->position() : targetPos;
}

void FXMoveTo::OnEnable() {
    bezier_t = 0;
    reached_ = false;
    p = TargetPoint();
    startPos = transform().position();
    startDistance = Vector3::Distance(startPos, p);
}

void FXMoveTo::Update() {
    if (reached_) return;
    const float dt = Time::deltaTime();
    p = TargetPoint();
    Transform& tr = transform();
    switch (moveType) {
        case MoveType::Linear:
            tr.position(Vector3::MoveTowards(tr.position(), p, linearSpeed * dt));
            break;
        case MoveType::Lerp:
            tr.position(tr.position() + (p - tr.position()) * Mathf::Clamp01(lerpSpeed * dt));
            break;
        case MoveType::Bezier:
            // Held at the arc's end: past 1 the parabola carries on beyond the target and a large
            // step could jump over the arrival distance for good.
            bezier_t = std::min(bezier_t + bezierSpeed * dt, 1.0f);
            m = (startPos + p) * 0.5f;
            tr.position(Bezier::Quad(startPos, m + bezierOffset, p, bezier_t));
            break;
    }
    d = Vector3::Distance(tr.position(), p);
    if (enableScaleCurve) {
        // A move that starts on its target has nothing left to go: full progress.
        t = startDistance > 0 ? 1 - Mathf::Clamp01(d / startDistance) : 1.0f;
        s = scaleCurve.Evaluate(t);
        tr.localScale({s, s, s});
    }
    if (d <= threshold) {
        reached_ = true;
        enabled(false);
        onReachTarget.Invoke();
    }
}

}  // namespace cuff
