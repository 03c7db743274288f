// UISystem: the UI's place in the world's frame loop.
//
// PollInput (frame step 1): a layout pass over every root canvas (layout groups, slider visuals,
// layout handlers, RectTransforms synced to their Transforms), then the pointer samples and keys
// fed since the last frame are turned into events: enter / exit, down, up, click (with its click
// count), drag, and moves from the arrow keys to the selected element. AfterLateUpdate (step 6,
// after the cameras): when the UI is drawn, a second layout pass, since Update, routines,
// transitions and LateUpdate have moved things; the frame is drawn with it, while events and
// TakesPress hit-test a layout made just before them. Render (step 6): when
// a renderer is attached, the world-space labels and every canvas, lowest sorting order first, in
// hierarchy order, into the renderer's 2D layer of the frame that is open. Headless runs attach no
// renderer: nothing is drawn.
// The enabled canvases register themselves here, so a layout pass never searches the scene.
//
// The app feeds it each frame from the Window: FeedPointer with the poll's pointer state (the UI
// gets every sample, the game's Input only presses that did not land on UI) and KeyPressed for
// each key (arrows move the selection; any other key clicks the element that answers it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;
class Renderer;
class RectTransform;
struct Sprite;

class UISystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::UI;
    // The world's system, added on first use (add it up front when systems are being walked).
    static UISystem& Of(World& world);

    // Real seconds within which a second press on the same element counts as a double click.
    float doubleClickTime = 0.3f;

    // --- input -----------------------------------------------------------------------------
    // One sample of the primary pointer: screen pixels (bottom-left origin) and whether it is held.
    void SetPointer(Vector2 position, bool held);
    // One window poll's pointer for both the UI and the game: the UI gets the samples (a press and
    // release within the poll as two); Input sees a press only when it began where the UI does not
    // take it (TakesPress), and that press stays the game's until it is released. With toGame
    // false (something else drives the game's pointer) Input gets the position only.
    void FeedPointer(Vector2 position, bool held, bool pressed, bool released, bool toGame = true);
    // Whether a press at this point lands on the UI: on any raycast target, unless the element that
    // would get it passes presses through to the world.
    bool TakesPress(Vector2 screen);
    // Arrow keys become moves for the selected element. Any other key clicks (down, up, click) the
    // top-most element whose handler answers the key and that nothing covers at its centre; when
    // no such element is shown, nothing happens.
    void KeyPressed(Key key);
    void SendMove(MoveDirection direction);
    // An event for one element, handed to it at the next PollInput in its turn among the samples
    // and keys, whether or not the pointer is over it (a recorded run's event played back).
    void SendEvent(PointerEventKind kind, GameObject* target, const PointerEventData& e);
    // Told of every event but drags as it is handed to an element (alive, active) and before its
    // handlers get it: what a recording of the run keeps.
    std::function<void(PointerEventKind, GameObject&, const PointerEventData&)> onEvent;
    // The element that took the last press (none after a press on nothing).
    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* go) { selected_ = go; }
    GameObject* hovered() const { return hovered_.get(); }
    const PointerEventData& pointer() const { return data_; }

    // --- drawing -----------------------------------------------------------------------------
    // The renderer to draw into (not owned; null for headless). Render() queues into the frame the
    // renderer has open, so the frame must be begun before and ended after the world's Render step.
    void AttachRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    // Whether the frame's UI is drawn (a renderer attached here, or an overlay that calls Draw):
    // only then is it laid out again after LateUpdate, so that a headless frame walks it once.
    void drawn(bool v) { drawn_ = v; }
    bool drawn() const { return drawn_ || renderer_; }
    // The camera world-space labels are projected with (until the scene's camera is known, none:
    // world labels are not drawn).
    void SetWorldCamera(const Matrix4x4& view, const Matrix4x4& projection);
    void ClearWorldCamera() { hasWorldCamera_ = false; }
    // Queues every world label and canvas into r's 2D layer, using the last layout.
    void Draw(Renderer& r);
    // Texture id of a sprite, loading a named texture on first use (0: untextured).
    int TextureFor(const Sprite& sprite, Renderer& r);
    // A texture painted by code (width x height RGBA, first row at the top), made on first use of
    // (key, width, height) and kept for the world's life: icons and panel corners are painted once.
    int PaintedTexture(uint64_t key, int width, int height, Renderer& r,
                       const std::function<std::vector<uint8_t>()>& paint);
    // A white disc with a soft one-texel rim, the corners of rounded panels.
    int DiscTexture(Renderer& r);

    // --- layout and hit-testing -------------------------------------------------------------
    void Layout();
    // The top-most raycast target under a screen point after a fresh layout; none when nothing.
    Graphic* Raycast(Vector2 screen);
    // The same against the last layout, without laying out again (events use PollInput's).
    Graphic* RaycastLaidOut(Vector2 screen) const;
    // Enabled canvases, in creation order (Canvas calls these from OnEnable / OnDisable).
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    void PollInput() override;
    void AfterLateUpdate() override;
    void Render() override;
    void OnSceneUnload() override;

private:
    struct Item {
        Ref<Graphic> graphic;
        Rect canvasRect;
        float alpha;
        bool blocksRaycasts;
    };
    struct CanvasItems {
        Ref<Canvas> canvas;
        std::vector<Item> items;
    };
    struct PointerSample {
        Vector2 position;
        bool held;
    };
    struct SentEvent {
        PointerEventKind kind;
        Ref<GameObject> target;
        PointerEventData data;
    };

    // One element below the canvas root on the way down a walk: where its pivot sits in its
    // parent's space and its scale, as canvasRect() composes them.
    struct Chain {
        Vector2 at, scale;
        const Chain* up;
    };
    void Walk(RectTransform* rt, const Chain* up, float alpha, bool blocks, std::vector<Item>& out);
    void ProcessPointer(Vector2 position, bool held);
    void ProcessMove(MoveDirection direction);
    void ProcessKey(Key key);
    // Hands one event to every enabled handler on the element, telling onEvent first.
    void Deliver(PointerEventKind kind, GameObject* target, const PointerEventData& e);

    Renderer* renderer_ = nullptr;
    bool drawn_ = false;
    std::vector<Canvas*> enabledCanvases_;  // by instance id, which is creation order
    std::vector<Canvas*> roots_;            // scratch of Layout
    // Scratch of Walk: each depth's copy of the children it walks (a nested walk goes deeper).
    std::vector<std::vector<Transform*>> walkChildren_;
    size_t walkDepth_ = 0;
    std::vector<CanvasItems> canvases_;
    std::vector<std::vector<Item>> spareItems_;  // emptied lists of earlier passes
    std::vector<std::variant<PointerSample, MoveDirection, Key, SentEvent>> pending_;
    bool gamePress_ = false;  // the held press belongs to the game, not the UI
    PointerEventData data_;
    bool held_ = false;
    bool hadPointer_ = false;
    Ref<GameObject> hovered_, pressed_, selected_, lastPress_;
    bool hasWorldCamera_ = false;
    Matrix4x4 view_, projection_;
    std::unordered_map<std::string, int> textures_;  // resource path -> id, 0 when it failed
    std::map<std::tuple<uint64_t, int, int>, int> painted_;
    Renderer* paintedFor_ = nullptr;  // the renderer the painted textures belong to
};

}  // namespace engine
