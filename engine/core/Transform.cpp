// Transform hierarchy and the lazily cached world pose.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

const std::shared_ptr<LifeBlock>& Transform::lifeBlock() const { return gameObject_->lifeBlock(); }

// Sets both flags here and below. The early return keeps repeated writes cheap: once a subtree is
// dirty, a second write to its top costs no walk until something is read again.
void Transform::MarkSubtreeDirty() {
    // A dirty transform's descendants are all dirty already (refreshing a child refreshes its
    // ancestors first), so the walk stops there.
    if (dirty_) return;
    dirty_ = matrixDirty_ = true;
    for (Transform* c : children_) c->MarkSubtreeDirty();
}

// Rebuilds the cached pose from the parent's. RefreshMatrix on the parent comes first because it
// renews the parent's pose as well as the matrix that places this position, and it recurses up to
// the root.
void Transform::RefreshNow() const {
    if (parent_) {
        parent_->RefreshMatrix();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        Vector3 ps = parent_->lossyScale_;
        lossyScale_ = Vector3::Scale(ps, localScale_);
        worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    } else {
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    // matrixDirty_ stays set, so the matrix is built only when RefreshMatrix is called.
    dirty_ = false;
}

// Refresh goes first: if the pose was stale, it has just renewed the parent's matrix. If it was
// not, no ancestor has changed since, so the parent's matrix still holds.
void Transform::RefreshMatrix() const {
    Refresh();
    if (!matrixDirty_) return;
    if (parent_)
        localToWorld_ = parent_->localToWorld_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    else
        localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    matrixDirty_ = false;
}

void Transform::localScale(const Vector3& v) {
    if (v == localScale_) return;
    localScale_ = v;
    MarkDirty();
}

// Turned into a local value and handed to the local setter, which does the comparison, the dirty
// walk and the version bump.
void Transform::position(const Vector3& v) {
    localPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}

// World rotation is parent * local, so the local one is inverse(parent) * world.
void Transform::rotation(const Quaternion& q) {
    localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// Both conversions depend on the parent alone, so neither call disturbs the other's result. The
// version can rise by two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    position(p);
    rotation(q);
}

// Normalizes before comparing, since the stored rotation is normalized too; both values then share
// one version bump.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    Quaternion n = q.normalized();
    if (p == localPosition_ && n == localRotation_) return;
    localPosition_ = p;
    localRotation_ = n;
    MarkDirty();
}

// The reference points into the cache: a read after a later write overwrites what it shows, so
// copy the matrix to keep it.
const Matrix4x4& Transform::localToWorldMatrix() const {
    RefreshMatrix();
    return localToWorld_;
}

// Recurses to the root first, then undoes one level at a time on the way back. With an unrotated
// parent at x = 10 and scale 2, world x = 14 becomes (14 - 10) / 2 = 2. An axis with scale 0 gives
// 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Inverse of TRS without a general matrix inverse: undo translation, rotation, then scale.
    Refresh();
    Vector3 local = p;
    if (parent_) local = parent_->InverseTransformPoint(p);
    local = local - localPosition_;
    local = Quaternion::Inverse(localRotation_) * local;
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y), safeDiv(local.z, localScale_.z)};
}

// A local d is rotated but not scaled, so its length is in world units either way.
void Transform::Translate(const Vector3& d, bool worldSpace) {
    position(position() + (worldSpace ? d : TransformDirection(d)));
}

// The side of the product picks the axes: q on the left turns about world axes, q on the right
// about the transform's own.
void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    if (worldSpace) {
        rotation(q * rotation());
    } else {
        localRotation(localRotation_ * q);
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 f = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (f.sqrMagnitude() < 1e-12f) return;
    rotation(Quaternion::LookRotation(f, worldUp));
}

// Only unlinks; the cached pose is left alone, and SetParent marks it dirty once the new link is
// in place.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// Moves this transform to the end of p's children, or makes it a root when p is null. A request
// that would make a cycle is ignored.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p == this || (p && p->IsChildOf(this))) return;  // would make a cycle
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    // Must be read while the old parent is still linked, as the world pose is derived through it.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    DetachFromParent();
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        if (p) {
            localPosition_ = p->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(p->rotation()) * wr).normalized();
            Vector3 pls = p->lossyScale();
            auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            // World scale 6 under a parent of 2 gives local 3; a parent axis of 0 gives 0.
            localScale_ = {safeDiv(ws.x, pls.x), safeDiv(ws.y, pls.y), safeDiv(ws.z, pls.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // The local fields were written directly, past their setters, so the dirty walk and version
    // bump happen here.
    MarkDirty();
    // Active state follows the new parent at once.
    GameObject* go = gameObject_;
    if (!go->isTemplate() && !go->world()->InBatch()) {
        // A root has no parent to switch it off, so null counts as active.
        bool parentActive = !p || p->gameObject()->activeInHierarchy();
        go->PropagateActive(parentActive);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

// A root takes its place in the world's root list, or 0 if it is not found there.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = gameObject_->world()->RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject_) return static_cast<int>(i);
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts the other siblings only: in [a, b, c], moving
    // a to 5 clamps to 2 and gives [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// The walk starts at this transform, so it counts as its own child; SetParent tests p == this
// separately all the same. A null other gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// With a slash, each part takes the first direct child of that name and does not go back: "a/b"
// fails if the first "a" has no "b", even when a second "a" has one. Returns null when nothing
// matches.
Transform* Transform::Find(std::string_view path) const {
    if (path.find('/') != std::string_view::npos) {
        const Transform* cur = this;
        while (!path.empty() && cur) {
            size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            const Transform* next = nullptr;
            for (Transform* c : cur->children_)
                if (c->gameObject_->name() == part) {
                    next = c;
                    break;
                }
            cur = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return const_cast<Transform*>(cur);
    }
    // Direct children are all tried before going deeper, so a near match wins over one inside an
    // earlier sibling.
    for (Transform* c : children_)
        if (c->gameObject_->name() == path) return c;
    for (Transform* c : children_)
        if (Transform* t = c->Find(path)) return t;
    return nullptr;
}

}  // namespace engine
