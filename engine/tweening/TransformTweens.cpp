// TransformTweens: each shortcut is a TweenService::To over one transform property.
#include "engine/tweening/TransformTweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/World.h"
#include "engine/tweening/TweenSystem.h"

namespace engine {

namespace {

// Builds transitions over a transform's position, scale and rotation, started on the service of
// the transform's world. The public functions only choose an accessor pair and sometimes an axis;
// MoveWhole, MoveAxis and Rotate turn these into a getter and a setter for the service. Those
// lambdas hold a raw Transform pointer, so each transition is linked to the game object before it
// is returned, and the pool checks that link before it calls them during an update.
TweenService& ServiceOf(Transform& t) { return TweenSystem::Of(*t.gameObject()->world()).service(); }

// A record holds one link, so a later SetLink by the caller replaces this one, and the captured
// Transform pointer then relies on the new condition.
Tween Linked(Transform& t, Tween tween) {
    tween.SetLink(Ref<GameObject>(t.gameObject()));
    return tween;
}

// Position read and written through one pair of Transform members: world or local.
using Vec3Get = Vector3 (Transform::*)() const;
using Vec3Set = void (Transform::*)(const Vector3&);

Tween MoveWhole(Transform& t, Vec3Get get, Vec3Set set, const Vector3& end, float duration) {
    Transform* tr = &t;
    return Linked(t, ServiceOf(t).To<Vector3>([tr, get] { return (tr->*get)(); },
                                              [tr, set](const Vector3& v) { (tr->*set)(v); }, end, duration));
}

// The transition itself is a single float, so easing and the exact final write concern one
// component; the vector is only rebuilt when writing.
Tween MoveAxis(Transform& t, Vec3Get get, Vec3Set set, int axis, float end, float duration) {
    Transform* tr = &t;
    return Linked(t, ServiceOf(t).To<float>([tr, get, axis] { return (tr->*get)()[axis]; },
                                            [tr, get, set, axis](const float& v) {
                                                // Read again at every write rather than once at the
                                                // start, otherwise changes other code makes to the
                                                // remaining two axes would be overwritten.
                                                Vector3 p = (tr->*get)();
                                                p[axis] = v;
                                                (tr->*set)(p);
                                            },
                                            end, duration));
}

using QuatGet = Quaternion (Transform::*)() const;
using QuatSet = void (Transform::*)(const Quaternion&);

// Runs a progress value from 0 to 1 and slerps; the start orientation is taken when the getter is
// read, which the service does exactly when the transition begins to move.
Tween Rotate(Transform& t, QuatGet get, QuatSet set, const Vector3& euler, float duration) {
    Transform* tr = &t;
    // Shared because getter and setter are separate function objects: the getter stores the start
    // orientation here and the setter reads it on each later write.
    auto from = std::make_shared<Quaternion>();
    // The target is fixed at the call, unlike the start, which waits for the getter.
    const Quaternion to = Quaternion::Euler(euler);
    return Linked(t, ServiceOf(t).To<float>(
                         [tr, get, from] {
                             *from = (tr->*get)();
                             // Starting at 0 with an end of 1 makes the interpolated value equal
                             // the eased progress, so an ease result of 0.25 slerps a quarter of
                             // the way.
                             return 0.0f;
                         },
                         [tr, set, from, to](const float& k) {
                             // The last write is the target exactly; overshooting eases slerp past it.
                             (tr->*set)(k == 1.0f ? to : Quaternion::SlerpUnclamped(*from, to, k));
                         },
                         1.0f, duration));
}

}  // namespace

Tween MoveTo(Transform& t, const Vector3& end, float d) {
    // The same name is passed twice; the parameter types Vec3Get and Vec3Set pick the const getter
    // and the setter overload.
    return MoveWhole(t, &Transform::position, &Transform::position, end, d);
}
Tween MoveXTo(Transform& t, float x, float d) {
    return MoveAxis(t, &Transform::position, &Transform::position, 0, x, d);
}
Tween MoveYTo(Transform& t, float y, float d) {
    return MoveAxis(t, &Transform::position, &Transform::position, 1, y, d);
}
Tween MoveZTo(Transform& t, float z, float d) {
    return MoveAxis(t, &Transform::position, &Transform::position, 2, z, d);
}

// Only the local position is written, so a parent that moves meanwhile still carries the object
// along.
Tween LocalMoveTo(Transform& t, const Vector3& end, float d) {
    return MoveWhole(t, &Transform::localPosition, &Transform::localPosition, end, d);
}
Tween LocalMoveXTo(Transform& t, float x, float d) {
    return MoveAxis(t, &Transform::localPosition, &Transform::localPosition, 0, x, d);
}
Tween LocalMoveYTo(Transform& t, float y, float d) {
    return MoveAxis(t, &Transform::localPosition, &Transform::localPosition, 1, y, d);
}
Tween LocalMoveZTo(Transform& t, float z, float d) {
    return MoveAxis(t, &Transform::localPosition, &Transform::localPosition, 2, z, d);
}

Tween RotateTo(Transform& t, const Vector3& euler, float d) {
    return Rotate(t, &Transform::rotation, &Transform::rotation, euler, d);
}
Tween LocalRotateTo(Transform& t, const Vector3& euler, float d) {
    // Start, target and writes are all in the parent's frame here.
    return Rotate(t, &Transform::localRotation, &Transform::localRotation, euler, d);
}

Tween ScaleTo(Transform& t, const Vector3& end, float d) {
    return MoveWhole(t, &Transform::localScale, &Transform::localScale, end, d);
}
Tween ScaleTo(Transform& t, float uniform, float d) {
    // A uniform 2 becomes the end (2, 2, 2); a start with unequal components still converges on
    // it, each from its own value.
    return ScaleTo(t, Vector3(uniform, uniform, uniform), d);
}

}  // namespace engine
