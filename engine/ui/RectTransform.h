// RectTransform: the layout rectangle of a UI element, a component beside the object's Transform.
//
// How the two fit together: the Transform stays the one place an element's pose lives (parenting,
// localScale, and localPosition, which is the pivot's position in the parent rect's space). This
// component holds the layout inputs (anchors, pivot, anchored position, size delta) and keeps the
// Transform's localPosition x/y equal to  anchor reference point + anchoredPosition.  A write to the
// Transform's localPosition by other code is noticed and adopted as a new anchoredPosition, so both
// ways of moving an element work. localScale scales the element (and its children) about its pivot;
// rotation is not used by UI drawing or hit-testing. z is left alone.
//
// Units are canvas units (reference pixels of the canvas scaler); "canvas space" is the root
// canvas's own space, origin at the canvas centre. Local points are relative to the pivot.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/io/Reflection.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class HorizontalLayoutGroup;
class LayoutHandler;
class Slider;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 v);
    // Pivot relative to the anchor reference point (the anchors interpolated by the pivot).
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 v);
    // Size beyond the anchors' span: the whole size when both anchors are equal.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 v);
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This element's rectangle in its own space (relative to its pivot, before its scale).
    Rect rect() const;
    // The axis-aligned rectangle it covers in canvas space, with every scale on the way applied.
    Rect canvasRect() const;
    Vector2 LocalToCanvas(Vector2 local) const;
    // False when a scale on the way is zero.
    bool CanvasToLocal(Vector2 canvasPoint, Vector2& local) const;
    // A screen point (pixels, bottom-left) to a point relative to this element's pivot, for a
    // canvas drawn over the screen without a camera. False without a canvas or with a zero scale.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The parent element's RectTransform, none at the top of a UI tree. In line for the common
    // case, the one found last time (on the same parent, with the same component list).
    RectTransform* parentRect() const {
        Transform* p = gameObject()->transform().parent();
        if (!p) return nullptr;
        if (RectTransform* cached = parentRect_.get();
            cached && parentOf_ == p && parentComponentsVersion_ == p->gameObject()->componentsVersion())
            return cached;
        return FindParentRect(*p);
    }
    // The outermost canvas above (or on) this element.
    Canvas* rootCanvas() const;
    // True on the object carrying the root canvas: its rect is the canvas, it follows no anchors.
    bool isCanvasRoot() const;

    // Writes the Transform from the layout values (adopting an outside write first). The UI system
    // calls it every layout pass; setters call it themselves.
    void Sync();

    // While a layout pass walks the UI, each element's rect is worked out once and kept until a
    // layout value of any element changes (a rect depends on every rect above it).
    static void BeginLayoutPass();
    static void EndLayoutPass();

    static void Reflect(TypeBuilder<RectTransform>& t);

protected:
    void Awake() override;

private:
    friend class UISystem;
    // What the UI walk needs of this object's components, found once per change of its component
    // list rather than by casting every component on every layout.
    struct Roles {
        uint32_t version = UINT32_MAX;
        Canvas* canvas = nullptr;  // the object's own canvas, if it has one
        std::vector<HorizontalLayoutGroup*> groups;
        std::vector<Slider*> sliders;
        // Each handler with the component it is, so that a layout asks whether it is enabled
        // without a cast.
        std::vector<std::pair<LayoutHandler*, Component*>> layoutHandlers;
        std::vector<CanvasGroup*> canvasGroups;
        std::vector<Graphic*> graphics;
    };
    const Roles& roles() const;
    const Roles& FindRoles() const;
    RectTransform* FindParentRect(Transform& parent) const;
    mutable Roles roles_;

    Vector2 AnchorReference() const;
    void AdoptTransformWrite() const;
    void WriteTransform();
    Rect ComputeRect() const;
    // The same given what the layout walk has found once per element: `parent` is parentRect()
    // and `root` isCanvasRoot() (the parent is not used on a root).
    void SyncIn(const RectTransform* parent, bool root);
    Rect RectIn(const RectTransform* parent, bool root) const;
    Rect ComputeRectIn(const RectTransform* parent, bool root) const;
    Vector2 AnchorReferenceIn(const RectTransform* parent) const;
    void AdoptTransformWriteIn(const RectTransform* parent) const;
    void WriteTransformIn(const RectTransform* parent);
    static Rect ParentsRect(const RectTransform& parent);
    static void LayoutValuesChanged();

    // Last rect worked out in a layout pass, valid while the pass's stamp is unchanged.
    mutable Rect passRect_;
    mutable uint64_t passStamp_ = 0;
    // The parent's RectTransform as last found: valid while it lives on the same parent with the
    // same component list.
    mutable Ref<RectTransform> parentRect_;
    mutable const Transform* parentOf_ = nullptr;
    mutable uint32_t parentComponentsVersion_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    // localPosition x/y as last written by this component; anything else there came from outside.
    mutable Vector2 written_{0, 0};
    mutable bool writtenValid_ = false;
};

}  // namespace engine
