// RectTransform: anchors and sizes resolved against the parent rect, and the Transform kept in step.
#include "engine/ui/RectTransform.h"

#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutHandler.h"
#include "engine/ui/Slider.h"

namespace engine {

// Resolves an element's rect from its anchors, pivot and size delta against the parent's rect, and
// keeps the Transform's local x/y at the matching place. written_ remembers the last position put
// there, so a differing value is taken as an outside move and turned into an anchored position
// before the next write. During a layout pass rects are cached under a global stamp, and a change
// of anchors, pivot or size replaces the stamp. Component roles and the parent's RectTransform are
// cached against component-list versions.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

const RectTransform::Roles& RectTransform::roles() const {
    if (roles_.version == gameObject()->componentsVersion()) return roles_;
    return FindRoles();
}

// One walk sorts the components by cast. The tests are independent, so a component that is both a
// graphic and a layout handler lands in both lists.
const RectTransform::Roles& RectTransform::FindRoles() const {
    GameObject* go = gameObject();
    // Starting from an empty value drops pointers to components that may have left the object.
    roles_ = Roles{};
    roles_.version = go->componentsVersion();
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        // The first canvas in component order wins.
        if (auto* k = dynamic_cast<Canvas*>(c); k && !roles_.canvas) roles_.canvas = k;
        if (auto* g = dynamic_cast<HorizontalLayoutGroup*>(c)) roles_.groups.push_back(g);
        if (auto* s = dynamic_cast<Slider*>(c)) roles_.sliders.push_back(s);
        if (auto* h = dynamic_cast<LayoutHandler*>(c)) roles_.layoutHandlers.emplace_back(h, c);
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) roles_.canvasGroups.push_back(g);
        if (auto* g = dynamic_cast<Graphic*>(c)) roles_.graphics.push_back(g);
    }
    return roles_;
}

void RectTransform::Awake() {
    // Whatever the Transform holds now (a data file's "position") is not an outside move: the
    // anchored position from the same data wins at the first sync.
    if (!writtenValid_) {
        Vector3 lp = transform().localPosition();
        written_ = {lp.x, lp.y};
        writtenValid_ = true;
    }
}

namespace {
// 0 outside a layout pass; bumped at each pass and at each change of layout values during one.
uint64_t g_passStamp = 0;
// Starts at 1 and only rises, so a stamp is never the 0 that means no pass, nor one an element
// kept from an earlier pass.
uint64_t g_nextStamp = 1;
}  // namespace

// Passes do not nest: a second Begin keeps the running stamp, and the first End closes the pass.
void RectTransform::BeginLayoutPass() {
    if (!g_passStamp) g_passStamp = g_nextStamp++;
}
void RectTransform::EndLayoutPass() { g_passStamp = 0; }
// Outside a pass rects are computed afresh on each call, so there is nothing to invalidate.
void RectTransform::LayoutValuesChanged() {
    if (g_passStamp) g_passStamp = g_nextStamp++;
}

// A parent without a RectTransform is searched again on each call, since parentRect() accepts only
// a non-null cached pointer.
RectTransform* RectTransform::FindParentRect(Transform& p) const {
    RectTransform* found = p.gameObject()->GetComponent<RectTransform>();
    parentRect_ = found;
    parentOf_ = &p;
    parentComponentsVersion_ = p.gameObject()->componentsVersion();
    return found;
}

Canvas* RectTransform::rootCanvas() const {
    // Each canvas met on the way up replaces the one before, which leaves the outermost.
    Canvas* found = nullptr;
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::isCanvasRoot() const {
    Canvas* c = roles().canvas;
    return c && c->isRootCanvas();
}

// rect() with its common case in line: a parent's rect is asked twice for each child it has.
inline Rect RectTransform::ParentsRect(const RectTransform& parent) {
    // The pass check comes first because outside a pass both stamps may be 0, and a passRect_
    // never filled would then match.
    if (g_passStamp && parent.passStamp_ == g_passStamp) return parent.passRect_;
    return parent.rect();
}

Rect RectTransform::rect() const {
    if (!g_passStamp) return ComputeRect();
    if (passStamp_ != g_passStamp) {
        passRect_ = ComputeRect();
        passStamp_ = g_passStamp;
    }
    return passRect_;
}

// Shares its cache slot with rect(), so the arguments must be what parentRect() and isCanvasRoot()
// would give; others would leave a wrong rect for later callers.
Rect RectTransform::RectIn(const RectTransform* parent, bool root) const {
    if (!g_passStamp) return ComputeRectIn(parent, root);
    if (passStamp_ != g_passStamp) {
        passRect_ = ComputeRectIn(parent, root);
        passStamp_ = g_passStamp;
    }
    return passRect_;
}

Rect RectTransform::ComputeRect() const {
    const bool root = isCanvasRoot();
    return ComputeRectIn(root ? nullptr : parentRect(), root);
}

Rect RectTransform::ComputeRectIn(const RectTransform* parent, bool root) const {
    // The root rect is centred on the origin whatever its pivot, which puts canvas space's origin
    // at the canvas centre.
    if (root) {
        Vector2 s = roles().canvas->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    Vector2 parentSize = parent ? ParentsRect(*parent).size() : Vector2{};
    // With a parent 800 wide, anchors 0 and 1 and a size delta of -20, the width is 780; pivot 0.5
    // then starts the rect at -390. Without a parent the size delta is the whole size.
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const { return AnchorReferenceIn(parentRect()); }

Vector2 RectTransform::AnchorReferenceIn(const RectTransform* parent) const {
    if (!parent) return {};
    Rect pr = ParentsRect(*parent);
    // For anchors 0.25 and 0.75 with pivot 0, a is 0.25; in a parent spanning -400 to 400 the
    // reference lies at -200.
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.min() + Vector2::Scale(a, pr.size());
}

void RectTransform::AdoptTransformWrite() const {
    if (!writtenValid_ || isCanvasRoot()) return;
    AdoptTransformWriteIn(parentRect());
}

void RectTransform::AdoptTransformWriteIn(const RectTransform* parent) const {
    Vector3 lp = gameObject()->transform().localPosition();
    Vector2 now{lp.x, lp.y};
    // An exact comparison, so the slightest outside move counts. With the reference at -200, a
    // Transform found at -150 gives an anchored position of 50.
    if (now == written_) return;
    anchoredPosition_ = now - AnchorReferenceIn(parent);
    written_ = now;
}

void RectTransform::WriteTransform() {
    if (isCanvasRoot()) return;
    WriteTransformIn(parentRect());
}

void RectTransform::WriteTransformIn(const RectTransform* parent) {
    Transform& tr = gameObject()->transform();
    Vector3 lp = tr.localPosition();
    Vector2 target = AnchorReferenceIn(parent) + anchoredPosition_;
    // Writes only on a difference, and passes the present z back unchanged.
    if (!writtenValid_ || lp.x != target.x || lp.y != target.y) tr.localPosition({target.x, target.y, lp.z});
    written_ = target;
    writtenValid_ = true;
}

void RectTransform::Sync() {
    const bool root = isCanvasRoot();
    SyncIn(root ? nullptr : parentRect(), root);
}

void RectTransform::SyncIn(const RectTransform* parent, bool root) {
    if (root) return;
    // Adoption must precede the write, which would otherwise overwrite an outside move. Before the
    // first valid write there is nothing to compare with, and the anchored position wins.
    if (writtenValid_) AdoptTransformWriteIn(parent);
    WriteTransformIn(parent);
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptTransformWrite();
    return anchoredPosition_;
}

// No adoption here, as the new value replaces any outside move. The layout stamp stays too: no
// rect depends on the anchored position.
void RectTransform::anchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    WriteTransform();
}

void RectTransform::anchorMin(Vector2 v) {
    // Has to run before the anchor changes, because an outside move is converted with the anchors
    // it was made under. The anchored position is then kept, so the element moves with its
    // anchors.
    AdoptTransformWrite();
    // Compares bits, so setting the same value again, even NaN, keeps the cached rects.
    if (std::memcmp(&anchorMin_, &v, sizeof v) != 0) LayoutValuesChanged();
    anchorMin_ = v;
    WriteTransform();
}

void RectTransform::anchorMax(Vector2 v) {
    AdoptTransformWrite();
    if (std::memcmp(&anchorMax_, &v, sizeof v) != 0) LayoutValuesChanged();
    anchorMax_ = v;
    WriteTransform();
}

// With equal anchors the pivot point stays where it is in the parent and the rect shifts around
// it.
void RectTransform::pivot(Vector2 v) {
    AdoptTransformWrite();
    if (std::memcmp(&pivot_, &v, sizeof v) != 0) LayoutValuesChanged();
    pivot_ = v;
    WriteTransform();
}

// The anchor reference does not use the size, so the element grows or shrinks about its pivot.
void RectTransform::sizeDelta(Vector2 v) {
    AdoptTransformWrite();
    if (std::memcmp(&sizeDelta_, &v, sizeof v) != 0) LayoutValuesChanged();
    sizeDelta_ = v;
    WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = parentRect();
    float parentSize = parent ? parent->rect().size()[i] : 0.0f;
    Vector2 d = sizeDelta_;
    // Takes off what the anchors already span: size 300 in an 800 wide parent with anchors 0 and 1
    // needs a delta of -500. The other axis keeps its delta.
    d[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize;
    sizeDelta(d);
}

Vector2 RectTransform::LocalToCanvas(Vector2 local) const {
    Vector2 p = local;
    // Climbs from the element to the root, at each level scaling about the pivot and then adding
    // the pivot's place in the parent.
    for (const RectTransform* r = this; r && !r->isCanvasRoot(); r = r->parentRect()) {
        Vector3 s = r->gameObject()->transform().localScale();
        p = r->AnchorReference() + r->anchoredPosition() + Vector2{s.x * p.x, s.y * p.y};
    }
    return p;
}

bool RectTransform::CanvasToLocal(Vector2 canvasPoint, Vector2& local) const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r && !r->isCanvasRoot(); r = r->parentRect()) chain.push_back(r);
    Vector2 p = canvasPoint;
    // Undoes LocalToCanvas from the outermost element inwards, subtracting the offset before
    // dividing by the scale. On a zero scale the output argument is left untouched.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* r = *it;
        Vector3 s = r->gameObject()->transform().localScale();
        if (s.x == 0 || s.y == 0) return false;
        Vector2 d = p - (r->AnchorReference() + r->anchoredPosition());
        p = {d.x / s.x, d.y / s.y};
    }
    local = p;
    return true;
}

Rect RectTransform::canvasRect() const {
    Rect r = rect();
    // LocalToCanvas of both corners in one walk up the chain.
    Vector2 a = r.min(), b = r.max();
    for (const RectTransform* t = this; t && !t->isCanvasRoot(); t = t->parentRect()) {
        Vector3 s = t->gameObject()->transform().localScale();
        const Vector2 at = t->AnchorReference() + t->anchoredPosition();
        a = at + Vector2{s.x * a.x, s.y * a.y};
        b = at + Vector2{s.x * b.x, s.y * b.y};
    }
    // A negative scale swaps the corners, so they are put in order again.
    return Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x),
                            Mathf::Max(a.y, b.y));
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    Canvas* canvas = rootCanvas();
    if (!canvas || canvas->scaleFactor() <= 0) return false;
    return CanvasToLocal(canvas->ScreenToCanvas(screen), local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // The conversion has already undone every scale, so the point is tested against the unscaled
    // rect.
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
