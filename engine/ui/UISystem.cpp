// UISystem: layout passes, hit-testing, pointer event dispatch and drawing of the canvases.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/io/ResourcePath.h"
#include "engine/io/Resources.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutHandler.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WorldText.h"

namespace engine {
namespace {

// Keeps a flat list of graphics for every root canvas and uses it for hit-testing, key lookup and
// drawing. Layout fills canvases_ by calling Walk on each root; Draw reads the lists forwards,
// while RaycastLaidOut and ProcessKey read them backwards, so what is drawn last is found first.
// Pointer samples, moves, keys and sent events only queue in pending_. PollInput lays out once,
// then replays the queue in order, and each event but a drag reaches its handlers through Deliver.
// Hover, press and selection are held as Refs and carried from one sample to the next.
bool IsCanvasRootObject(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

// The first object from `go` up to its canvas root that carries an enabled pointer handler.
GameObject* HandlerObject(GameObject* go) {
    // Each object is tested before the root check ends the climb, so a handler on the canvas root
    // itself still counts and nothing above the root does. A null `go` gives null.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (Component* c : o->GetComponents<Component>())
            if (dynamic_cast<PointerHandler*>(c) && c->isActiveAndEnabled()) return o;
        if (IsCanvasRootObject(*o)) break;
    }
    return nullptr;
}

// Every enabled handler on the object gets the event; a handler may destroy or disable others.
template <class Fn>
void EachHandler(GameObject* target, Fn fn) {
    // The list is complete before the first call, so a handler added during the event does not get
    // it. The enabled check waits for each handler's turn, which is how one disabled by an earlier
    // handler is left out.
    std::vector<Ref<Component>> handlers;
    for (Component* c : target->GetComponents<Component>())
        if (dynamic_cast<PointerHandler*>(c)) handlers.emplace_back(c);
    for (const Ref<Component>& h : handlers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

void Dispatch(GameObject* target, PointerEventKind kind, const PointerEventData& e) {
    EachHandler(target, [&](PointerHandler& p) {
        switch (kind) {
            case PointerEventKind::Enter:
                p.OnPointerEnter(e);
                break;
            case PointerEventKind::Exit:
                p.OnPointerExit(e);
                break;
            case PointerEventKind::Down:
                p.OnPointerDown(e);
                break;
            case PointerEventKind::Up:
                p.OnPointerUp(e);
                break;
            case PointerEventKind::Click:
                p.OnPointerClick(e);
                break;
            case PointerEventKind::Move:
                p.OnMove(e);
                break;
        }
    });
}

// Drags are many and change nothing but a slider: handed out without telling onEvent.
void DispatchDrag(GameObject* target, const PointerEventData& e) {
    // A null target is normal here: a drag that began on empty space has no pressed object.
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    EachHandler(target, [&](PointerHandler& p) { p.OnDrag(e); });
}

}  // namespace

UISystem& UISystem::Of(World& world) {
    if (UISystem* s = world.GetSystem<UISystem>()) return *s;
    return *world.AddSystem(std::make_unique<UISystem>());
}

// ------------------------------------------------------------------------------------------ layout

void UISystem::Walk(RectTransform* rt, const Chain* up, float alpha, bool blocks, std::vector<Item>& out) {
    GameObject* go = rt->gameObject();
    // Leaving here drops the whole subtree: nothing below an inactive object is laid out, and none
    // of it gets an item to draw or hit.
    if (!go->activeInHierarchy()) return;
    const RectTransform::Roles& roles = rt->roles();
    // Before this rect's children are synced: groups and sliders write their anchors and positions.
    for (HorizontalLayoutGroup* g : roles.groups)
        if (g->enabled()) g->Rebuild();
    for (Slider* s : roles.sliders)
        if (s->enabled()) s->UpdateVisuals();
    for (auto [h, c] : roles.layoutHandlers)
        if (c && c->enabled()) h->OnLayout();
    // Whether it is the canvas root and which element is its parent, asked once for the sync and
    // the rect below (nothing runs in between that could change either).
    const bool root = rt->isCanvasRoot();
    const RectTransform* parent = root ? nullptr : rt->parentRect();
    rt->SyncIn(parent, root);
    // Alphas multiply on the way down: 0.5 above and 0.8 here give 0.4, or 0.8 when this group
    // ignores its parents. Once blocks is false, only such a group can turn it on again. Both are
    // by-value parameters, so a change reaches this element and its descendants but not its
    // siblings.
    for (CanvasGroup* g : roles.canvasGroups) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) alpha = 1, blocks = true;
        alpha *= Mathf::Clamp01(g->alpha);
        blocks = blocks && g->blocksRaycasts;
    }
    // canvasRect(), with the elements above taken from their own visit instead of a walk up the
    // parents for every element: layout callbacks place their own element, never one above it.
    // Where the pivot sits is what Sync has just written (anchor reference + anchored position).
    Chain self{};
    // The root adds no link: its own rect already is in canvas space, and its children start with
    // an empty chain. A link lives on this call's stack, which is enough because the walks below
    // that point to it end before this call does.
    const Chain* chain = nullptr;
    if (!root) {
        const Vector3 s = go->transform().localScale();
        self = {rt->written_, {s.x, s.y}, up};
        chain = &self;
    }
    const Rect local = rt->RectIn(parent, root);
    Vector2 a = local.min(), b = local.max();
    // Carries the two corners outwards, one element at a time. A local x range of -50 to 50 with
    // scale 2 and pivot at 10 becomes -90 to 110; a parent at 100 with scale 0.5 then makes it 55
    // to 155. Only position and scale take part.
    for (const Chain* t = chain; t; t = t->up) {
        a = t->at + Vector2{t->scale.x * a.x, t->scale.y * a.y};
        b = t->at + Vector2{t->scale.x * b.x, t->scale.y * b.y};
    }
    // A negative scale swaps the corners: 0 to 100 under scale -1 at 0 comes out as 0 to -100.
    // Sorting them again gives -100 to 0.
    const Rect cr = Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x),
                                     Mathf::Max(a.y, b.y));
    // Added before the children are walked, so a parent's graphics are drawn beneath its
    // children's and are hit only after them.
    for (Graphic* gr : roles.graphics)
        if (gr->enabled()) out.push_back({gr, cr, alpha, blocks});
    // Copy: a layout callback is not expected to reparent, but a stale vector must not be walked.
    // Indexed on every use, as deeper walks may grow the list of copies.
    if (go->transform().children().empty()) return;
    // The depth is a member and not a parameter, so a layout started from within a callback takes
    // deeper slots and leaves the lists still being walked alone.
    const size_t depth = walkDepth_++;
    if (walkChildren_.size() <= depth) walkChildren_.resize(depth + 1);
    walkChildren_[depth] = go->transform().children();
    // A child without a RectTransform is passed over together with everything below it.
    for (size_t i = 0; i < walkChildren_[depth].size(); ++i)
        if (RectTransform* c = walkChildren_[depth][i]->gameObject()->GetComponent<RectTransform>())
            Walk(c, chain, alpha, blocks, out);
    --walkDepth_;
}

void UISystem::AddCanvas(Canvas* canvas) {
    // Keeps the list sorted by instance id, and adding a canvas twice changes nothing. Layout
    // relies on this order to settle ties between equal sorting orders.
    auto at = std::lower_bound(
        enabledCanvases_.begin(), enabledCanvases_.end(), canvas,
        [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (at == enabledCanvases_.end() || *at != canvas) enabledCanvases_.insert(at, canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) { std::erase(enabledCanvases_, canvas); }

void UISystem::Layout() {
    // The last pass's lists are kept for reuse, so a layout a frame allocates nothing (nothing
    // refers into them while a walk runs: a nested pass takes lists of its own).
    for (CanvasItems& c : canvases_) {
        c.items.clear();
        spareItems_.push_back(std::move(c.items));
    }
    canvases_.clear();
    roots_.clear();
    for (Canvas* c : enabledCanvases_)
        if (c->isRootCanvas()) roots_.push_back(c);
    // Must be stable: canvases A, B, C with orders 0, 10, 0 come out as A, C, B, so equal orders
    // keep the order of creation.
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Tied to scope, so EndLayoutPass runs after the last canvas however the function is left.
    struct Pass {
        Pass() { RectTransform::BeginLayoutPass(); }
        ~Pass() { RectTransform::EndLayoutPass(); }
    } pass;
    for (Canvas* c : roots_) {
        RectTransform* rt = c->gameObject()->GetComponent<RectTransform>();
        // A root canvas without a RectTransform gets no list, so it is neither drawn nor hit.
        if (!rt) continue;
        std::vector<Item> items;
        if (!spareItems_.empty()) {
            items = std::move(spareItems_.back());
            spareItems_.pop_back();
        }
        Walk(rt, nullptr, 1.0f, true, items);
        canvases_.push_back({c, std::move(items)});
    }
}

Graphic* UISystem::RaycastLaidOut(Vector2 screen) const {
    // Last canvas and last item first, the reverse of the drawing order. The point is converted
    // once per canvas because the stored rects are in canvas units. Canvases and graphics that are
    // gone since the layout give null and are skipped.
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        Canvas* canvas = c->canvas.get();
        if (!canvas) continue;
        Vector2 p = canvas->ScreenToCanvas(screen);
        for (auto it = c->items.rbegin(); it != c->items.rend(); ++it) {
            Graphic* g = it->graphic.get();
            if (g && g->raycastTarget && it->blocksRaycasts && it->canvasRect.Contains(p)) return g;
        }
    }
    return nullptr;
}

Graphic* UISystem::Raycast(Vector2 screen) {
    Layout();
    return RaycastLaidOut(screen);
}

// ------------------------------------------------------------------------------------------- input

void UISystem::SetPointer(Vector2 position, bool held) { pending_.push_back(PointerSample{position, held}); }

void UISystem::FeedPointer(Vector2 position, bool held, bool pressed, bool released, bool toGame) {
    // The owner of a press is decided only when it begins. A press that starts on the world stays
    // the game's when it slides over UI, and one that starts on UI does not reach the game by
    // sliding off.
    if (pressed) gamePress_ = !TakesPress(position);
    // Copied before the flag is cleared, so that the poll in which the button goes up can still
    // report the release to the game.
    bool game = gamePress_;
    if (!held) gamePress_ = false;
    // A tap that begins and ends within one poll still presses and releases the UI.
    if (pressed && !held) SetPointer(position, true);
    SetPointer(position, held);
    // Without toGame, Input's own held state is handed back to it unchanged and only the position
    // is new.
    if (toGame)
        Input::SetPointer(held && game, position, pressed && game, released && game);
    else
        Input::SetPointer(Input::pointerHeld(), position);
}

bool UISystem::TakesPress(Vector2 screen) {
    // Runs a fresh layout, so the answer fits the elements as they are now and not as the last
    // PollInput left them.
    Graphic* hit = Raycast(screen);
    if (!hit) return false;
    GameObject* over = HandlerObject(hit->gameObject());
    // A raycast target with no handler above it, such as a plain panel, still takes the press.
    // Where there are handlers, one enabled handler that passes presses through is enough to let
    // it go to the world.
    if (!over) return true;
    for (Component* c : over->GetComponents<Component>())
        if (auto* h = dynamic_cast<PointerHandler*>(c);
            h && c->isActiveAndEnabled() && h->PassesPressThrough())
            return false;
    return true;
}

void UISystem::KeyPressed(Key key) {
    // The type put in the queue picks the route later: a MoveDirection goes to ProcessMove, a Key
    // to ProcessKey.
    switch (key) {
        case Key::Left:
            pending_.push_back(MoveDirection::Left);
            break;
        case Key::Right:
            pending_.push_back(MoveDirection::Right);
            break;
        case Key::Up:
            pending_.push_back(MoveDirection::Up);
            break;
        case Key::Down:
            pending_.push_back(MoveDirection::Down);
            break;
        default:
            pending_.push_back(key);
            break;
    }
}

void UISystem::SendMove(MoveDirection direction) { pending_.push_back(direction); }

void UISystem::SendEvent(PointerEventKind kind, GameObject* target, const PointerEventData& e) {
    pending_.push_back(SentEvent{kind, target, e});
}

void UISystem::Deliver(PointerEventKind kind, GameObject* target, const PointerEventData& e) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    // Told even when the object turns out to have no enabled handler; only a null, dead or
    // inactive target keeps an event from onEvent.
    if (onEvent) onEvent(kind, *target, e);
    Dispatch(target, kind, e);
}

void UISystem::PollInput() {
    Layout();
    std::vector<std::variant<PointerSample, MoveDirection, Key, SentEvent>> inputs;
    // Taking the queue away first means that whatever a handler queues during delivery waits for
    // the next PollInput, and the loop runs over a list that cannot change.
    inputs.swap(pending_);
    // Sent events are no pointer input: they leave the check for a still pointer below as it was.
    bool fed = false;
    for (const auto& in : inputs) {
        if (const auto* sent = std::get_if<SentEvent>(&in)) {
            Deliver(sent->kind, sent->target.get(), sent->data);
            continue;
        }
        fed = true;
        if (const auto* s = std::get_if<PointerSample>(&in))
            ProcessPointer(s->position, s->held);
        else if (const auto* m = std::get_if<MoveDirection>(&in))
            ProcessMove(*m);
        else
            ProcessKey(std::get<Key>(in));
    }
    // With no new input the last position is tested again, so hover follows elements that move
    // under a still pointer. The held state is the same and the delta is zero, so this gives no
    // press, release or drag. Before the first sample there is no position to test.
    if (!fed && hadPointer_) ProcessPointer(data_.position, held_);
}

void UISystem::ProcessPointer(Vector2 position, bool held) {
    hadPointer_ = true;
    // Must come before the position is overwritten on the next line.
    data_.delta = position - data_.position;
    data_.position = position;
    data_.held = held;
    Graphic* hit = RaycastLaidOut(position);
    GameObject* over = hit ? HandlerObject(hit->gameObject()) : nullptr;

    if (over != hovered_.get()) {
        GameObject* old = hovered_.get();
        // The new state is stored before either event goes out: a handler of Exit that asks
        // hovered() already gets the new object, and pointerEnter names it too.
        hovered_ = over;
        data_.pointerEnter = over;
        Deliver(PointerEventKind::Exit, old, data_);
        Deliver(PointerEventKind::Enter, over, data_);
    }

    if (held && !held_) {
        float now = world() ? float(world()->time().unscaledTime) : 0.0f;
        // Each press is compared with the one before it, not with the first. At the default 0.3
        // seconds, presses on one element at 10.0, 10.2 and 10.45 count 1, 2 and 3; a longer gap
        // or another element starts again at 1.
        bool repeat = over && over == lastPress_.get() && now - data_.clickTime < doubleClickTime;
        data_.clickCount = repeat ? data_.clickCount + 1 : 1;
        data_.clickTime = now;
        data_.pressPosition = position;
        pressed_ = over;
        data_.pointerPress = over;
        selected_ = over;
        held_ = true;
        Deliver(PointerEventKind::Down, over, data_);
    } else if (held && held_) {
        // Goes to the pressed object and not to the one under the pointer, so a slider keeps
        // following a drag that has left its rect.
        if (data_.delta != Vector2::zero()) DispatchDrag(pressed_.get(), data_);
    } else if (!held && held_) {
        held_ = false;
        // Kept in a local because the press state is cleared before Up is delivered; handlers of
        // Up and Click see a null pointerPress.
        GameObject* press = pressed_.get();
        lastPress_ = press;
        pressed_ = nullptr;
        data_.pointerPress = nullptr;
        Deliver(PointerEventKind::Up, press, data_);
        // A click needs the release to land on the object that was pressed. After sliding off it,
        // the object gets Up alone.
        if (press && press == over) Deliver(PointerEventKind::Click, press, data_);
    }
}

void UISystem::ProcessMove(MoveDirection direction) {
    data_.moveDir = direction;
    Deliver(PointerEventKind::Move, selected_.get(), data_);
    // Reset so that later events, which share data_, do not carry an old direction.
    data_.moveDir = MoveDirection::None;
}

namespace {
bool AnswersKey(GameObject* go, Key key) {
    for (Component* c : go->GetComponents<Component>())
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled() && h->AnswersKey(key))
            return true;
    return false;
}
}  // namespace

void UISystem::ProcessKey(Key key) {
    // Top-most first, as the pointer would find them; an element under an open page is covered.
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        Canvas* canvas = c->canvas.get();
        if (!canvas) continue;
        for (auto it = c->items.rbegin(); it != c->items.rend(); ++it) {
            Graphic* g = it->graphic.get();
            // The enabled state is asked again because events handled earlier in the same poll may
            // have changed it since the layout.
            if (!g || !g->raycastTarget || !it->blocksRaycasts || !g->isActiveAndEnabled()) continue;
            GameObject* target = HandlerObject(g->gameObject());
            if (!target || !AnswersKey(target, key)) continue;
            // Asks what a pointer at the element's centre would hit. Handler objects are compared
            // and not graphics, so a label on top of its own button does not count as covering it.
            Vector2 centre = canvas->CanvasToScreen(it->canvasRect.center());
            Graphic* top = RaycastLaidOut(centre);
            if (!top || HandlerObject(top->gameObject()) != target) continue;
            // Works on a copy, so the real pointer's position, click count and hover stay as they
            // were. The selection does not move either.
            PointerEventData e = data_;
            e.position = e.pressPosition = centre;
            e.clickCount = 1;
            e.pointerPress = e.pointerEnter = target;
            // Handlers of Down or Up may destroy the element; the Ref is asked again before each
            // later event, and Deliver drops a null target.
            Ref<GameObject> keep = target;
            Deliver(PointerEventKind::Down, target, e);
            Deliver(PointerEventKind::Up, keep.get(), e);
            Deliver(PointerEventKind::Click, keep.get(), e);
            return;
        }
    }
}

void UISystem::OnSceneUnload() {
    // Until the next Layout nothing can be hit or drawn from the old lists. enabledCanvases_ is
    // left alone, as canvases take themselves out through RemoveCanvas.
    canvases_.clear();
    hovered_ = pressed_ = selected_ = lastPress_ = nullptr;
    held_ = false;
}

// ----------------------------------------------------------------------------------------- drawing

void UISystem::AttachRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // The ids belong to the renderer that made them. Painted textures need no clearing here:
    // PaintedTexture does that itself when it meets another renderer.
    textures_.clear();
}

void UISystem::SetWorldCamera(const Matrix4x4& view, const Matrix4x4& projection) {
    view_ = view;
    projection_ = projection;
    hasWorldCamera_ = true;
}

int UISystem::TextureFor(const Sprite& sprite, Renderer& r) {
    if (sprite.textureId > 0) return sprite.textureId;
    if (sprite.texture.empty()) return 0;
    if (auto it = textures_.find(sprite.texture); it != textures_.end()) return it->second;
    std::string error;
    int id = 0;
    auto path = ResolveResourcePath(Resources::AssetRoot() / "resources", sprite.texture, error);
    if (path) id = r.LoadTexture(path->string(), &error);
    if (id <= 0) Log::Error("UI sprite \"" + sprite.texture + "\": " + error + "; drawn untextured");
    // A failure is stored as 0 too, so a missing file is tried and logged once and not on every
    // draw.
    textures_[sprite.texture] = id > 0 ? id : 0;
    return id > 0 ? id : 0;
}

int UISystem::PaintedTexture(uint64_t key, int width, int height, Renderer& r,
                             const std::function<std::vector<uint8_t>()>& paint) {
    if (paintedFor_ != &r) {
        painted_.clear();
        paintedFor_ = &r;
    }
    auto at = std::make_tuple(key, width, height);
    if (auto it = painted_.find(at); it != painted_.end()) return it->second;
    std::vector<uint8_t> rgba = paint();
    // The painter must return exactly four bytes per texel, 16384 for 64 x 64. Any other size
    // gives 0, which is kept as well, so paint is not called again for that key and size.
    int id =
        rgba.size() == size_t(width) * size_t(height) * 4 ? r.CreateTexture(width, height, rgba.data()) : 0;
    painted_[at] = id > 0 ? id : 0;
    return id > 0 ? id : 0;
}

int UISystem::DiscTexture(Renderer& r) {
    constexpr int kSize = 64;
    return PaintedTexture(0x646973635f363400ull, kSize, kSize, r, [] {
        // Starts as opaque white; the loop changes only the alpha byte, the fourth of each texel.
        std::vector<uint8_t> px(size_t(kSize) * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Measured from the texel's centre, which keeps the disc symmetric in an
                // even-sized texture.
                float dx = float(x) + 0.5f - kSize * 0.5f, dy = float(y) + 0.5f - kSize * 0.5f;
                // Alpha is the distance left to the radius of 32, clamped to 0..1. Near the middle
                // it is 1; at x 63, y 32 the distance is about 31.5, giving roughly half; in the
                // corners it is 0.
                float a = Mathf::Clamp01(kSize * 0.5f - std::sqrt(dx * dx + dy * dy));
                px[size_t(y * kSize + x) * 4 + 3] = uint8_t(std::lround(a * 255.0f));
            }
        return px;
    });
}

void UISystem::Draw(Renderer& r) {
    Vector2 screen{float(Screen::width()), float(Screen::height())};
    // Labels are queued before the canvases, which puts them underneath.
    if (hasWorldCamera_ && world()) {
        for (WorldText* label : EnabledList<WorldText>::Items(*world())) {
            if (!label->enabled() || label->text.empty() || label->color.a <= 0) continue;
            Vector2 at;
            float size;
            if (label->Project(view_, projection_, screen, at, size) && size > 0)
                r.DrawText(label->text, at, size, label->color, label->alignment);
        }
    }
    for (CanvasItems& c : canvases_) {
        Canvas* canvas = c.canvas.get();
        if (!canvas) continue;
        float scale = canvas->scaleFactor();
        for (Item& it : c.items) {
            Graphic* g = it.graphic.get();
            // Checked again at draw time, since a graphic may have been switched off after the
            // layout that listed it.
            if (!g || !g->isActiveAndEnabled()) continue;
            // Corners go from canvas units to screen pixels here, with the canvas's scale passed
            // along beside them; it.alpha already holds the product of the canvas groups.
            Vector2 a = canvas->CanvasToScreen(it.canvasRect.min()),
                    b = canvas->CanvasToScreen(it.canvasRect.max());
            g->Draw(*this, r, Rect::MinMaxRect(a.x, a.y, b.x, b.y), it.alpha, scale);
        }
    }
}

void UISystem::AfterLateUpdate() {
    if (drawn()) Layout();
}

void UISystem::Render() {
    if (renderer_) Draw(*renderer_);
}

}  // namespace engine
