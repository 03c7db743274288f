// FXMoveTo: moves its object to a target every frame (game time) from when it is enabled — at a
// constant speed, by easing in, or along an arc whose control point is `bezierOffset` from the
// midpoint of start and target — optionally scaling it by how far it still has to go, and on
// arrival switches itself off and raises onReachTarget. A moving target is followed. Enabling it
// again starts a new move from where the object is.
//
// The arc's parameter stops at the end of the arc, so an arc move always arrives however large a
// frame's step; a start on the target arrives on the first frame with the scale curve's end value.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/io/Event.h"
#include "engine/io/Reflection.h"
#include "engine/tweening/AnimationCurve.h"

namespace cuff {

CUFF_ENUM(FXMoveToType, Linear, Lerp, Bezier)

class FXMoveTo : public engine::Component {
public:
    using MoveType = FXMoveToType;

    MoveType moveType = MoveType::Linear;
    float linearSpeed = 1;  // units per second
    float lerpSpeed = 1;    // fraction rate per second
    engine::Vector3 bezierOffset{0, 1, 0};
    float bezierSpeed = 1;  // arc parameter per second
    float threshold = 0.1f;
    bool enableScaleCurve = false;
    engine::AnimationCurve scaleCurve;  // uniform scale over progress 0..1
    engine::Event onReachTarget;
    engine::Ref<engine::Transform> target;  // when empty, targetPos is the target
    engine::Vector3 targetPos{0, 0, 0};     // world space

    bool reached() const { return reached_; }
    float bezierT() const { return bezier_t; }

    static void Reflect(engine::TypeBuilder<FXMoveTo>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 TargetPoint() const;

    bool reached_ = false;
    float startDistance = 0;
    engine::Vector3 startPos, p, m;
    float d = 0, t = 0, s = 0;
    float bezier_t = 0;
};

}  // namespace cuff
