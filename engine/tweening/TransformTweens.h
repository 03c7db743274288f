// TransformTweens: transitions of a transform's position, rotation and scale, started on the
// transition service of the transform's world. Each returns the Tween, already linked to the
// transform's scene object (its destruction stops the transition without writing), so callers chain
// SetEase, SetDelay, SetClock and OnComplete as usual. Eases default to the service's default.
//
// The start is read when the transition begins to move (after its delay), so a move queued behind a
// delay starts from wherever the object is by then. A one-axis move writes only that axis: the other
// two stay free for other code. Rotations turn along the shortest arc from the start orientation to
// the one the Euler angles (degrees, z-x-y) describe, so (0, 270, 0) from identity is a quarter turn
// the other way, never a three-quarter turn.
#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tweening/Tween.h"

namespace engine {

// World position.
Tween MoveTo(Transform& transform, const Vector3& end, float duration);
Tween MoveXTo(Transform& transform, float x, float duration);
Tween MoveYTo(Transform& transform, float y, float duration);
Tween MoveZTo(Transform& transform, float z, float duration);

// Local position (relative to the parent).
Tween LocalMoveTo(Transform& transform, const Vector3& end, float duration);
Tween LocalMoveXTo(Transform& transform, float x, float duration);
Tween LocalMoveYTo(Transform& transform, float y, float duration);
Tween LocalMoveZTo(Transform& transform, float z, float duration);

// World and local rotation toward Euler angles in degrees.
Tween RotateTo(Transform& transform, const Vector3& eulerDegrees, float duration);
Tween LocalRotateTo(Transform& transform, const Vector3& eulerDegrees, float duration);

// Local scale.
Tween ScaleTo(Transform& transform, const Vector3& end, float duration);
Tween ScaleTo(Transform& transform, float uniform, float duration);

}  // namespace engine
