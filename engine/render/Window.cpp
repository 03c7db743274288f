// Window: SDL2 window, GL context creation and event translation.
#include "engine/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <optional>

#include "engine/core/StartupClock.h"
#include "engine/render/GLDriverWarmup.h"

namespace engine {

namespace {
// Opens an SDL window with an OpenGL context and turns SDL's event queue into the engine's own
// input record. Create builds the window in steps and hands it out only when each has succeeded;
// Impl holds the SDL handles and releases whatever was acquired. PollEvents clears the per-poll
// fields, drains the queue and refills them, using ToKey for keys, ToPixels for pointer
// coordinates and SetVisible for focus and visibility changes. SetVisible also runs the visibility
// callback, so that callback fires from inside PollEvents.
std::optional<Key> ToKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_F11:
            return Key::F11;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_k:
            return Key::K;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        default:
            return std::nullopt;
    }
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    int windowedWidth = 0, windowedHeight = 0;  // the size to come back to from fullscreen

    // Releases in reverse order of creation: the context needs its window and the window needs the
    // video subsystem. The checks let a half-built Impl be destroyed when Create stops early.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Defined here because unique_ptr needs the complete Impl type to delete it, and the header only
// declares it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    // Runs while the return value is being made, before `self` is destroyed, so the SDL error text
    // is read before any teardown call could replace it.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Without an X display SDL would probe Wayland first and complain about XDG_RUNTIME_DIR.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        // SDL has not been called yet, so the message is written whole instead of going through
        // `fail`, which appends SDL's error text.
        if (error) *error = "window: no display (DISPLAY is not set); use an offscreen context";
        return nullptr;
    }
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer cannot symbolize (or suppress) allocations of a driver that was unloaded.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
#endif
    // The driver loads while SDL's video starts; the window's GL library then finds it loaded.
    GLDriverWarmup warmup;
    // The constructor is private, so make_unique cannot reach it. Being declared after `warmup`,
    // `self` is destroyed before it on an early return.
    std::unique_ptr<Window> self(new Window());
    self->impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("window: SDL video init failed");
    // Set only after a successful start, so the destructor gives back just what was taken. SDL
    // counts subsystem starts, so another user of video keeps it running.
    self->impl->ownsVideo = true;
    StartupClock::Mark("video_init");

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn into the renderer's own target and only copied into the window, so the
    // window needs no depth or stencil buffer (2 MB at 540 x 960 under a software driver).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The pointer is read from mouse events only; touches already arrive as mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");

    // High-DPI permission lets the drawable have more pixels than the window has units, which is
    // why ToPixels scales.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    self->impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!self->impl->window)
        return fail("window: cannot create a " + std::to_string(options.width) + "x" +
                    std::to_string(options.height) + " window");
    StartupClock::Mark("window_created");
    warmup.Finish();  // the window's GL library holds the driver now
    self->impl->context = SDL_GL_CreateContext(self->impl->window);
    if (!self->impl->context) return fail("window: no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(self->impl->window, self->impl->context);
    SDL_GL_SetSwapInterval(0);
    StartupClock::Mark("gl_context");
    return self;
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl->window, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl->window, &w, &h);
    return h;
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    // Counts pixels, not window units, so on a high-DPI display it can be larger than Width().
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return h;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl->window, title.c_str()); }
bool Window::SetFullscreen(bool on) {
    // Also protects the saved size: a second request for fullscreen would otherwise overwrite it
    // with the fullscreen size.
    if (on == IsFullscreen()) return true;
    // Has to be read before the switch, while the window still has its normal size.
    if (on) SDL_GetWindowSize(impl->window, &impl->windowedWidth, &impl->windowedHeight);
    if (SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    // Back to the window it was: without a window manager to restore it, SDL keeps the
    // fullscreen size.
    if (!on && impl->windowedWidth > 0)
        SDL_SetWindowSize(impl->window, impl->windowedWidth, impl->windowedHeight);
    return true;
}

bool Window::IsFullscreen() const {
    // Either kind of fullscreen counts, since one shared bit is enough to make the result nonzero.
    return (SDL_GetWindowFlags(impl->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl->window); }
void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl->window, impl->context); }
void Window::ReleaseCurrent() { SDL_GL_MakeCurrent(impl->window, nullptr); }
void Window::EndThread() { SDL_TLSCleanup(); }

void Window::SetVisibilityCallback(std::function<void(bool)> callback) {
    // There is one slot: a new callback replaces the previous one, and an empty function turns the
    // reports off.
    visibilityCallback = std::move(callback);
}

Vector2 Window::ToPixels(int x, int y) const {
    // Mouse coordinates are in window units, top-left origin; the drawable may be larger (HiDPI).
    float sx = Width() > 0 ? float(DrawableWidth()) / float(Width()) : 1.0f;
    // Falls back to a scale of 1 when the window has no height, to avoid dividing by zero.
    float sy = Height() > 0 ? float(DrawableHeight()) / float(Height()) : 1.0f;
    // Flips y: with a window 960 high and a drawable of 1920, y = 100 from the top becomes 1920 -
    // 200 = 1720 from the bottom.
    return Vector2{float(x) * sx, float(DrawableHeight()) - float(y) * sy};
}

void Window::SetVisible(bool value) {
    // Losing focus and being minimised often arrive as two events for one change; the second stops
    // here, so the callback runs once. As `visible` starts true, the first shown event reports
    // nothing either.
    if (visible == value) return;
    visible = value;
    (value ? events.shown : events.hidden) = true;
    if (visibilityCallback) visibilityCallback(value);
}

const WindowEvents& Window::PollEvents() {
    // Only the per-poll fields are reset. pointerHeld and pointerPosition keep their values,
    // because no event arrives while a button or the pointer is merely held still.
    events.quitRequested = false;
    events.pointerDown = events.pointerUp = false;
    events.keysPressed.clear();
    events.keysReleased.clear();
    events.pointerMotion = {};
    events.resized = events.hidden = events.shown = false;

    SDL_Event e;
    // Takes the whole queue in one go, so a quick click can set pointerDown and pointerUp in the
    // same poll and leave pointerHeld false.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quitRequested = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    events.pointerHeld = true;
                    events.pointerDown = true;
                    // Uses the position carried by the click itself, so a press with no motion
                    // event before it still lands in the right place.
                    events.pointerPosition = ToPixels(e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    events.pointerHeld = false;
                    events.pointerUp = true;
                    events.pointerPosition = ToPixels(e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                events.pointerPosition = ToPixels(e.motion.x, e.motion.y);
                {
                    // ToPixels maps positions, so subtracting the mapped origin leaves only the
                    // scale and the y flip. At scale 2, a motion of (3, 5) becomes (6, -10).
                    Vector2 rel = ToPixels(e.motion.xrel, e.motion.yrel) - ToPixels(0, 0);
                    // Summed because one poll can contain several motion events.
                    events.pointerMotion = events.pointerMotion + rel;
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key makes the system send repeated key-down events; they are dropped
                // so that keysPressed lists real presses only.
                if (e.key.repeat) break;
                // Keys without an entry in ToKey give nullopt and are ignored.
                if (auto k = ToKey(e.key.keysym.sym)) events.keysPressed.push_back(*k);
                break;
            case SDL_KEYUP:
                if (auto k = ToKey(e.key.keysym.sym)) events.keysReleased.push_back(*k);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL sends this for size changes made by the program as well as by the user,
                    // so SetFullscreen is covered too.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        events.resized = true;
                        break;
                    // Losing focus counts as hidden even if the window can still be seen. A poll
                    // that loses and regains focus sets both flags, and IsVisible gives the final
                    // state.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetVisible(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetVisible(true);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return events;
}

}  // namespace engine
