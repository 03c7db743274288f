// Transform: position, rotation and scale of a scene object relative to its parent, and the
// parent/children links. Every GameObject has exactly one; it lives and dies with its object.
//
// World values are cached and recomputed lazily; a write marks the subtree dirty and bumps
// `version()`, which the physics layer uses to notice poses written by code.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    const std::shared_ptr<LifeBlock>& lifeBlock() const;

    // Local pose, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    // Writing the value a transform already has changes nothing: no dirty walk, no version bump
    // (the physics layer would otherwise rebuild the shapes below it).
    void localPosition(const Vector3& v) {
        if (v == localPosition_) return;
        localPosition_ = v;
        MarkDirty();
    }
    Quaternion localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& q) {
        Quaternion n = q.normalized();
        if (n == localRotation_) return;
        localRotation_ = n;
        MarkDirty();
    }
    Vector3 localScale() const { return localScale_; }
    void localScale(const Vector3& v);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(const Vector3& e) { localRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const {
        Refresh();
        return worldPosition_;
    }
    void position(const Vector3& v);
    Quaternion rotation() const {
        Refresh();
        return worldRotation_;
    }
    void rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(const Vector3& e) { rotation(Quaternion::Euler(e)); }
    // World scale as a vector (exact without rotated non-uniform parents).
    Vector3 lossyScale() const {
        Refresh();
        return lossyScale_;
    }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void forward(const Vector3& f) { rotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& euler, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world pose (true) or keep the local values (false).
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;
    // Depth-first search by name below this transform; "a/b" walks a path of direct children.
    Transform* Find(std::string_view pathOrName) const;

    // Changes whenever this transform's world pose may have changed: its own writes plus every
    // ancestor's, summed up the chain (so a write need not walk the subtree to bump it).
    uint32_t version() const {
        uint32_t v = version_;
        for (const Transform* p = parent_; p; p = p->parent_) v += p->version_;
        return v;
    }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty() {
        ++version_;
        if (!dirty_) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    // The world pose (position, rotation, scale) and, apart, the matrix: many objects are only
    // asked where they are, and a root's position needs no matrix at all.
    // In line for the common case, a pose read again with nothing written since.
    void Refresh() const {
        if (dirty_) RefreshNow();
    }
    void RefreshNow() const;
    void RefreshMatrix() const;
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;        // world pose stale; set on every descendant too
    mutable bool matrixDirty_ = true;  // localToWorld_ stale (always when dirty_)
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_{};
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    uint32_t version_ = 0;
};

}  // namespace engine
