// Window in a browser page (html5.h): the page's canvas, its WebGL 2 context, and the input the
// page delivers. Touch, mouse and pen all drive the primary pointer (pens arrive as mouse
// events); the first finger down is the pointer until it lifts. The canvas's backing store is its
// CSS size times the device pixel ratio, so a phone draws at its full resolution.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <optional>

#include "engine/render/Window.h"

namespace engine {

namespace {

// Connects one page canvas to the engine's window interface. Browser callbacks record input, size
// and visibility in a PageState, and PollEvents moves that into the events the engine reads, so
// the engine sees changes only when it polls. Create sizes the canvas, makes the WebGL 2 context
// and then registers the callbacks with a raw pointer to the state; the destructor removes them
// before that state goes away.
constexpr const char* kCanvas = "#canvas";

// Maps the browser's legacy keyCode numbers. Both shift keys report 16, so either one arrives as
// LeftShift. Keys without a mapping give nullopt, which lets OnKey leave them to the page.
std::optional<Key> ToKey(unsigned long keyCode) {
    switch (keyCode) {
        case 37: return Key::Left;
        case 39: return Key::Right;
        case 38: return Key::Up;
        case 40: return Key::Down;
        case 27: return Key::Escape;
        case 32: return Key::Space;
        case 13: return Key::Return;
        case 122: return Key::F11;
        case 87: return Key::W;
        case 65: return Key::A;
        case 83: return Key::S;
        case 68: return Key::D;
        case 9: return Key::Tab;
        case 75: return Key::K;
        case 16: return Key::LeftShift;
        default: return std::nullopt;
    }
}

// What the page's callbacks saw since the last poll; PollEvents moves it into the events.
struct PageState {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double cssWidth = 0, cssHeight = 0, ratio = 1;
    int pixelWidth = 0, pixelHeight = 0;
    // held is a lasting state; down, up and resized are marks that stay set until the next poll,
    // so a tap shorter than a frame is still seen.
    bool held = false, down = false, up = false, resized = false;
    // Holds only the latest change; empty means none since the last poll.
    std::optional<bool> visibleNow;
    long touchId = -1;  // the finger that is the pointer
    Vector2 position{}, motion{};
    // False until the first pointer event, so that the jump from the origin is not counted as
    // motion.
    bool havePosition = false;
    std::vector<Key> pressed, released;

    // Canvas pixels from CSS pixels relative to the canvas, bottom-left origin.
    Vector2 ToPixels(double x, double y) const {
        // On a 400 by 600 CSS canvas with 800 by 1200 pixels, (100, 150) becomes (200, 900). The
        // ratio stands in when the CSS size is zero, avoiding a division by zero.
        double sx = cssWidth > 0 ? pixelWidth / cssWidth : ratio, sy = cssHeight > 0 ? pixelHeight / cssHeight : ratio;
        return Vector2{float(x * sx), float(pixelHeight - y * sy)};
    }
    // Motion adds up over all events between two polls, while position keeps only the last.
    void MoveTo(Vector2 p) {
        if (havePosition) motion = motion + (p - position);
        position = p;
        havePosition = true;
    }
    void FitCanvas() {
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        ratio = emscripten_get_device_pixel_ratio();
        // Written as a negation so that NaN is replaced as well as zero and negative values.
        if (!(ratio > 0)) ratio = 1;
        int w = std::max(1, int(std::lround(cssWidth * ratio))), h = std::max(1, int(std::lround(cssHeight * ratio)));
        // Setting a canvas's size clears it and reallocates its buffer, so this is done only on a
        // real change. Rounding comes first: 390.4 CSS pixels at ratio 3 make 1171.
        if (w != pixelWidth || h != pixelHeight) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            pixelWidth = w;
            pixelHeight = h;
            resized = true;
        }
    }
};

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* impl = static_cast<PageState*>(data);
    if (impl->touchId >= 0) return EM_TRUE;  // a finger holds the pointer
    impl->MoveTo(impl->ToPixels(e->targetX, e->targetY));
    // Move events also carry button 0, so the type has to be checked too. A release counts only if
    // the press began on the canvas, because the mouseup listener covers the whole document.
    if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        impl->held = impl->down = true;
    } else if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEUP && impl->held) {
        impl->held = false;
        impl->up = true;
    }
    // Returning true stops the browser's default action; plain moves are let through.
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

// Follows a single finger by its identifier. Others are ignored while it is down, and one already
// resting on the canvas does not take over when it lifts; that takes a new touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* impl = static_cast<PageState*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && impl->touchId < 0) {
            impl->touchId = t.identifier;
            impl->MoveTo(impl->ToPixels(t.targetX, t.targetY));
            impl->held = impl->down = true;
        } else if (t.identifier == impl->touchId) {
            impl->MoveTo(impl->ToPixels(t.targetX, t.targetY));
            // A cancelled touch ends the hold like a normal lift, otherwise the pointer would stay
            // held.
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                impl->touchId = -1;
                impl->held = false;
                impl->up = true;
            }
        }
    }
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming of the page
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto* impl = static_cast<PageState*>(data);
    std::optional<Key> k = ToKey(e->keyCode);
    if (!k) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Auto-repeat is dropped, so holding a key reports one press.
        if (!e->repeat) impl->pressed.push_back(*k);
    } else {
        impl->released.push_back(*k);
    }
    // Mapped keys are kept from the page, so Space does not scroll it and Tab does not move the
    // focus.
    return EM_TRUE;
}

// Only notes the change; the window's visibility callback runs later, from PollEvents.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<PageState*>(data)->visibleNow = !e->hidden;
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<PageState*>(data)->FitCanvas();
    return EM_FALSE;
}

}  // namespace

// Deriving from PageState lets the file-local callbacks use the state without naming the nested
// Impl type.
struct Window::Impl : PageState {};

Window::~Window() {
    if (!impl) return;
    // Removes every listener registered through Emscripten's html5 interface, not only this
    // window's. It has to happen while impl is alive, since the callbacks point into it.
    emscripten_html5_remove_all_event_listeners();
    if (impl->context) emscripten_webgl_destroy_context(impl->context);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Window> self(new Window());
    self->impl = std::make_unique<Impl>();
    PageState* impl = self->impl.get();
    emscripten_set_window_title(options.title.c_str());
    impl->FitCanvas();
    // The initial sizing is not a resize the engine should hear about.
    impl->resized = false;

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // Keeps the page from showing through wherever the frame's alpha is below one.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;  // the renderer resolves its own targets
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    impl->context = emscripten_webgl_create_context(kCanvas, &attrs);
    // Failures come back as zero or a negative result code.
    if (impl->context <= 0) {
        if (error) *error = "window: this browser gives the page no WebGL 2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);

    // The callbacks get the address of the heap-allocated state, which stays the same when the
    // returned unique_ptr is moved.
    emscripten_set_mousedown_callback(kCanvas, impl, EM_TRUE, OnMouse);
    // Releases and moves outside the canvas still end a hold.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, impl, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, impl, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, impl, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, impl, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, impl, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, impl, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(impl, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_TRUE, OnResize);
    return self;
}

// Width and Height are in CSS pixels; the Drawable pair gives the real pixels to render into.
int Window::Width() const { return int(std::lround(impl->cssWidth)); }
int Window::Height() const { return int(std::lround(impl->cssHeight)); }
int Window::DrawableWidth() const { return impl->pixelWidth; }
int Window::DrawableHeight() const { return impl->pixelHeight; }
void Window::SetTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

// Browsers allow fullscreen only from a user action, so the request may be deferred until the next
// input event. True therefore means accepted, and IsFullscreen may still return the old state.
bool Window::SetFullscreen(bool on) {
    if (on == IsFullscreen()) return true;
    EMSCRIPTEN_RESULT r = on ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
    return r == EMSCRIPTEN_RESULT_SUCCESS || r == EMSCRIPTEN_RESULT_DEFERRED;
}

bool Window::IsFullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void Window::SwapBuffers() {}  // the page shows the frame when the frame callback returns
void Window::MakeCurrent() { emscripten_webgl_make_context_current(impl->context); }

void Window::SetVisibilityCallback(std::function<void(bool)> callback) { visibilityCallback = std::move(callback); }

Vector2 Window::ToPixels(int x, int y) const { return impl->ToPixels(x, y); }

// Acts only on a change. The event flag is set before the callback runs.
void Window::SetVisible(bool value) {
    if (visible == value) return;
    visible = value;
    (value ? events.shown : events.hidden) = true;
    if (visibilityCallback) visibilityCallback(value);
}

// Returns the same object each time, so the next call overwrites its contents. The one-time flags
// are cleared first because SetVisible may set hidden or shown again further down.
const WindowEvents& Window::PollEvents() {
    events.quitRequested = false;
    events.resized = events.hidden = events.shown = false;
    impl->FitCanvas();  // CSS size changes without a resize event (orientation, zoom)
    events.pointerHeld = impl->held;
    events.pointerDown = impl->down;
    events.pointerUp = impl->up;
    events.pointerPosition = impl->position;
    events.pointerMotion = impl->motion;
    // The swap hands over the queued keys without copying and takes back the previous poll's
    // lists, which are then emptied for reuse.
    events.keysPressed.swap(impl->pressed);
    events.keysReleased.swap(impl->released);
    impl->pressed.clear();
    impl->released.clear();
    events.resized = impl->resized;
    // Reset only after being copied above, so each mark is reported by exactly one poll. A quick
    // tap gives down and up together with held false.
    impl->down = impl->up = impl->resized = false;
    impl->motion = {};
    // Hiding and showing again between two polls leaves the state unchanged and reports nothing.
    if (impl->visibleNow) {
        SetVisible(*impl->visibleNow);
        impl->visibleNow.reset();
    }
    return events;
}

}  // namespace engine
